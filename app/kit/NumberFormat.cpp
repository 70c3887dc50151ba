#include "kit/NumberFormat.h"

#include <QLocale>

#include <cmath>

namespace dotforge {

namespace {

constexpr int kSignificantDigits = 15;

// The user's locale as numbers are written in the settings fields. Group separators would make
// "1.000" mean a thousand in one locale and one in another, so they are neither written nor read.
QLocale FieldLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

QString FloatToStr(double value) {
    // 'g' already leaves out trailing zeros, and its exponent only appears for values outside
    // 1e-5 .. 1e15, as in the general format.
    return FieldLocale().toString(value, 'g', kSignificantDigits);
}

double StrToFloat(const QString& text) {
    bool ok = false;
    const double value = FieldLocale().toDouble(text, &ok);
    // "inf" and "nan" read as numbers, but no setting can be one.
    if (!ok || !std::isfinite(value))
        throw EConvertError(
            (Quoted(text) + QStringLiteral(" is not a valid floating point value")).toStdString());
    return value;
}

int StrToInt(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(
            (Quoted(text) + QStringLiteral(" is not a valid integer value")).toStdString());
    return value;
}

} // namespace dotforge
