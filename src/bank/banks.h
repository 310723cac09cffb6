#pragma once

#include <QString>

#include <vector>

// The banks of the Brazilian clearing system by their COMPE code: the
// three digits every transfer and every CNAB file names a bank by. The
// program carries the list of the banks and cooperatives an office is
// likely to meet; a code it does not know is still a bank (the clearing
// system has some three hundred), only nameless here.
namespace bank {

struct Bank
{
    QString code; // three digits
    QString name;
};

// The banks the program knows, by code.
const std::vector<Bank> &banks();

// The name of the bank of a code as typed (one to three digits, "1" and
// "001" alike); empty for a code the list does not have.
QString bankName(const QString &code);

// The code as the files write it: three digits, zeros in front ("1" is
// "001"); empty when the text is not one to three digits.
QString bankCode(const QString &typed);

} // namespace bank
