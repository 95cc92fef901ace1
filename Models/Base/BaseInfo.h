#pragma once

#include "Platform/net/NetError.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class BaseInfo;
using BaseInfoPtr = std::shared_ptr<BaseInfo>;
using RecordList = QList<BaseInfoPtr>;

// The record type a request maps its `data` into.
struct RecordClass {
    const QMetaObject* meta;
    BaseInfoPtr (*make)();

    template <class T> static const RecordClass* of()
    {
        static const RecordClass cls { &T::staticMetaObject, []() -> BaseInfoPtr { return std::make_shared<T>(); } };
        return &cls;
    }
};

// Every record of the app declares its fields with this in its class body, after Q_GADGET.
#define QRV_RECORD(Class)                                                                                              \
public:                                                                                                                \
    const QMetaObject* meta() const override                                                                           \
    {                                                                                                                  \
        return &staticMetaObject;                                                                                      \
    }                                                                                                                  \
    bool operator==(const Class&) const = default;                                                                     \
    std::shared_ptr<BaseInfo> clone() const override                                                                   \
    {                                                                                                                  \
        return std::make_shared<Class>(*this);                                                                         \
    }

// A transport failure as the request layer saw it.
using TransportError = platform::NetError;

// The base of every JSON record: its properties are its JSON keys, every one optional. A BaseInfo of
// its own, with `error` set after a failure, is a request's holder.
class BaseInfo {
    Q_GADGET
public:
    BaseInfo() = default;
    BaseInfo(const BaseInfo&) = default;
    BaseInfo& operator=(const BaseInfo&) = default;
    virtual ~BaseInfo() = default;
    virtual const QMetaObject* meta() const { return &staticMetaObject; }
    virtual std::shared_ptr<BaseInfo> clone() const { return std::make_shared<BaseInfo>(*this); }
    // Records compare by their fields; the holder's error and the presence mark are not record data.
    bool operator==(const BaseInfo&) const { return true; }

    // A nested record that the answer did not carry is absent.
    bool isPresent() const { return m_present; }
    void setPresent(bool present) { m_present = present; }

    std::optional<TransportError> error;

    // Factories: a record of the class from one JSON object (cleaned); a list from an array
    // (elements that are no objects are left out, each record cleaned).
    static BaseInfoPtr getIdentyInfoByJSONModel(const QJsonObject& json, const RecordClass* cls);
    static RecordList getListByJSONModel(const QJsonArray& json, const RecordClass* cls);

    // Keyed archiving: the record's JSON text under the key "json"; restoring does not clean again.
    QByteArray archive() const;
    static BaseInfoPtr unarchive(const QByteArray& data, const RecordClass* cls);
    template <class T> static std::shared_ptr<T> unarchive(const QByteArray& data)
    {
        return std::dynamic_pointer_cast<T>(unarchive(data, RecordClass::of<T>()));
    }

    QJsonObject toJson() const;
    bool fillFromJson(const QJsonObject& json);

private:
    bool m_present = false;
};

Q_DECLARE_METATYPE(BaseInfoPtr)

// Checked cast of a record handed out as a BaseInfoPtr.
template <class T> std::shared_ptr<T> record_cast(const BaseInfoPtr& record)
{
    return std::dynamic_pointer_cast<T>(record);
}

template <class T> QList<std::shared_ptr<T>> records_cast(const RecordList& list)
{
    QList<std::shared_ptr<T>> out;
    out.reserve(list.size());
    for (const BaseInfoPtr& r : list)
        if (auto t = std::dynamic_pointer_cast<T>(r))
            out.push_back(std::move(t));
    return out;
}
