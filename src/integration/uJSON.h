#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

// The minimal JSON object model of the bank-slip integration: its base, the Boolean and the
// null value, and the shared true, false and null instances.
namespace vorta::integration {

// Raised by the operations the model does not implement.
class NotImplmentedFeature : public std::runtime_error {
public:
    NotImplmentedFeature();
    QString message() const { return QString::fromUtf8(what()); }
};

class TZAbstractObject {
public:
    TZAbstractObject() = default;
    TZAbstractObject(const TZAbstractObject&) = delete;
    TZAbstractObject& operator=(const TZAbstractObject&) = delete;
    virtual ~TZAbstractObject() = default;

    // Identity: a value equals only itself, never a missing one.
    virtual bool equals(const TZAbstractObject* value) const { return value == this; }
    // True for any object, false for none.
    static bool hasInstance(const TZAbstractObject* value) { return value != nullptr; }
    virtual const char* className() const { return "TZAbstractObject"; }
    // "ClassName <address>".
    virtual QString toString() const;
    virtual std::unique_ptr<TZAbstractObject> clone() const;
};

// The JSON Boolean (the model's _Boolean).
class ZBoolean : public TZAbstractObject {
public:
    explicit ZBoolean(bool value) : m_value(value) {}
    bool value() const { return m_value; }
    const char* className() const override { return "_Boolean"; }
    QString toString() const override;
    std::unique_ptr<TZAbstractObject> clone() const override;

private:
    bool m_value;
};

// The JSON null (the model's NULL): equal to any null and to a missing value.
class ZNull : public TZAbstractObject {
public:
    bool equals(const TZAbstractObject* value) const override;
    const char* className() const override { return "NULL"; }
    QString toString() const override;
};

// The shared false, true and null values of one load of the module.
class JsonValues {
public:
    JsonValues();
    const ZBoolean* falseValue() const { return m_false.get(); }
    const ZBoolean* trueValue() const { return m_true.get(); }
    const ZNull* nullValue() const { return m_null.get(); }
    // One of the two shared Booleans.
    const ZBoolean* valueOf(bool value) const { return value ? trueValue() : falseValue(); }

private:
    std::unique_ptr<ZBoolean> m_false;
    std::unique_ptr<ZBoolean> m_true;
    std::unique_ptr<ZNull> m_null;
};

} // namespace vorta::integration
