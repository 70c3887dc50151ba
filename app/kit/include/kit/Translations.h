#pragma once

namespace dotforge {

// Installs Qt's own Spanish texts for the standard dialogs, message-box buttons and the context
// menus of edit fields, so that they speak the language of the windows whatever the system's
// language is. Number formats stay the system's. Returns false when the translations are not
// installed; the standard texts then stay English.
bool InstallSpanishTranslations();

} // namespace dotforge
