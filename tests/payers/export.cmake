# export
quorvane_add_test(tst_expclienti SOURCES tst_expclienti.cpp GUI)
