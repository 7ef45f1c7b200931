# card
quorvane_layer(quorvane_payers_logic 3 PayerPrint.cpp Attachments.cpp payers.qrc)
quorvane_layer(quorvane_payers 5 PayerCardOutput.cpp AllegaCartella.cpp)
