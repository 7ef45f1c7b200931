#pragma once

#include <QString>

// The Italian words of 0 to 999 in lower case, run together without dropping
// a vowel (28 is "ventiotto"); 0 gives the empty text.
QString TerzinaInLettere(int n);

// The Italian words of an amount held in ten-thousandths of a euro, in
// capitals: "CENTOVENTI", "ZERO E CINQUANTA CENTESIMI", "- CINQUE". The cents
// round half to even; groups above the thousand millions are dropped.
QString ImportoInLettere(qint64 tenThousandths);
