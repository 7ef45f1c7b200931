# editor
quorvane_add_test(tst_clienti SOURCES tst_clienti.cpp GUI)
