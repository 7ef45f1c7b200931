# export
quorvane_layer(quorvane_payers_logic 3 PayerGridModel.cpp PayerExport.cpp)
quorvane_layer(quorvane_payers 5 ExpClienti.cpp)
