# checks
quorvane_layer(quorvane_payers_logic 3 PayerChecks.cpp)
quorvane_layer_header(5 CheckTexts.h)
quorvane_layer(quorvane_payers 5 CheckDialog.cpp CodFisc.cpp PartitaIva.cpp Carta.cpp Iban.cpp)
