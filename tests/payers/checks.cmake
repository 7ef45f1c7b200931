# checks
quorvane_add_test(tst_payerchecks SOURCES tst_payerchecks.cpp)
quorvane_add_test(tst_payerchecks_oracle SOURCES tst_payerchecks_oracle.cpp)
quorvane_add_test(tst_checkwindows SOURCES tst_checkwindows.cpp GUI)
