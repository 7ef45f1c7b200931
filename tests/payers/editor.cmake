# editor
quorvane_add_test(tst_clienti SOURCES tst_clienti.cpp GUI)
quorvane_add_test(tst_payersearch SOURCES tst_payersearch.cpp)
