#include "observable.h"

namespace elvane {

ObservableValue::ObservableValue(QVariant initial, QObject* parent)
    : QObject(parent)
    , _value(std::move(initial))
{
}

void ObservableValue::setValue(const QVariant& value)
{
    // Compare type and content: an int 0 and a text "0" are different values.
    if (value.metaType() == _value.metaType() && value == _value)
        return;
    _value = value;
    emit valueChanged(_value);
}

} // namespace elvane
