# card
quorvane_add_test(tst_payerprint SOURCES tst_payerprint.cpp GUI)
quorvane_add_test(tst_attachments SOURCES tst_attachments.cpp)
quorvane_add_test(tst_attachments_window SOURCES tst_attachments_window.cpp GUI)
