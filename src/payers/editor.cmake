# editor
quorvane_layer(quorvane_payers_logic 3 PayerCardRules.cpp PayerSearch.cpp)
quorvane_layer_header(5 PayerTexts.h)
quorvane_layer(quorvane_payers 5 Clienti.cpp ClientiHelp.cpp TrovaClienti.cpp Ricontatta.cpp)
