#pragma once

#include <QString>

namespace dotforge {

// The author's addresses shown by the main window's link labels, under the reserved .example
// domain until the project has addresses of its own. The mail link prefixes
// "mailto:", the web link "http://".
QString AuthorMailAddress();
QString AuthorWebAddress();

// Hands the address to the desktop's default handler. A link that cannot be opened is not
// reported: there is nothing the user could do about it here.
void OpenLink(const QString& address);

} // namespace dotforge
