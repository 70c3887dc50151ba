/*
 * Supplies the author's mail and web addresses and passes links to the desktop's own handler to
 * open.
 */
#include "kit/Links.h"

#include <QDesktopServices>
#include <QUrl>

namespace dotforge {

QString AuthorMailAddress() {
    return QStringLiteral("autor@dotforge.example");
}

QString AuthorWebAddress() {
    return QStringLiteral("dotforge.example");
}

void OpenLink(const QString& address) {
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace dotforge
