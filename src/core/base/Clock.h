#pragma once

#include <QDateTime>

#include <functional>

// The one source of "now": tests fix it so that dates, years and footers are known.
namespace Clock {

QDateTime now();
inline QDate today() { return now().date(); }

// An empty function restores the system clock.
void setSource(std::function<QDateTime()> source);

} // namespace Clock
