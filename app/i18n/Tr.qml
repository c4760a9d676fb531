pragma Singleton
import QtQml
import Elvane

// Translation for views. Reading I18n.lang inside the function makes every binding that
// calls t() depend on the language, so all texts follow a language change at once.
QtObject {
    function t(text: string): string {
        return I18n.lang.length >= 0 ? I18n.t(text) : text
    }
    // A family text: the family's own table first, then the app's catalogue.
    function rt(text: string): string {
        return I18n.lang.length >= 0 ? NimbTexts.rt(text) : text
    }
}
