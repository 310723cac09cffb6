#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace testsupport {

// The general cash book checked against its entries: every day's credit
// and debit totals are the sums of its entries, and its balance the sum of
// every entry up to it. Empty when all agree; otherwise one line per day
// that differs (what it holds, then what its entries give).
QString errosDoLivroCaixa(db::Connection &c);

} // namespace testsupport
