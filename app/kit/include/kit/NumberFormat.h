#pragma once

#include <QString>

#include <stdexcept>

namespace dotforge {

// A text that does not read as the number asked for. Its message quotes the text, in the words
// users know from every other program built this way.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The general number format in the user's locale: at most 15 significant digits, no trailing
// zeros, no thousands separators, the locale's decimal separator (14 gives "14", 17.513 gives
// "17,513" where the comma is the separator).
QString FloatToStr(double value);

// Reads a number written with the locale's decimal separator. Thousands separators, the other
// separator and anything that is not a finite number raise EConvertError.
double StrToFloat(const QString& text);

// Reads a 32-bit decimal integer; raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

} // namespace dotforge
