/*
 * Implements the text forms, copying and null comparison of the small JSON model, and creates its
 * shared values.
 */
#include "uJSON.h"

namespace vorta::integration {

NotImplmentedFeature::NotImplmentedFeature() : std::runtime_error("Rotina Não Implementada") {}

QString TZAbstractObject::toString() const {
    return QString::asprintf("%s <%p>", className(), static_cast<const void*>(this));
}

// The default for classes without their own copy: cloning a ZNull ends here and throws.
std::unique_ptr<TZAbstractObject> TZAbstractObject::clone() const {
    throw NotImplmentedFeature();
}

QString ZBoolean::toString() const {
    return m_value ? QStringLiteral("true") : QStringLiteral("false");
}

std::unique_ptr<TZAbstractObject> ZBoolean::clone() const {
    return std::make_unique<ZBoolean>(m_value);
}

// Replaces the base's identity test, so two separate ZNull objects are equal, and so is a null
// pointer.
bool ZNull::equals(const TZAbstractObject* value) const {
    return value == nullptr || dynamic_cast<const ZNull*>(value) != nullptr;
}

QString ZNull::toString() const {
    return QStringLiteral("null");
}

JsonValues::JsonValues()
    : m_false(std::make_unique<ZBoolean>(false)), m_true(std::make_unique<ZBoolean>(true)),
      m_null(std::make_unique<ZNull>()) {}

} // namespace vorta::integration
