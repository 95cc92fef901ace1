/*
 * Builds and reads XMPP stanzas with libstrophe. A writer starts from a new element and hangs
 * children on it; each child then belongs to its parent, so releasing the root frees the whole
 * tree. The form and feature readers look only at direct children and take null as having none.
 */
#include "Platform/kits/xmpp/Wire.h"

#include <QUuid>

namespace platform::xmpp {

xmpp_stanza_t* element(xmpp_ctx_t* ctx, const char* name, const char* ns)
{
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    if (ns)
        xmpp_stanza_set_ns(e, ns);
    return e;
}

xmpp_stanza_t* add(xmpp_stanza_t* parent, xmpp_stanza_t* child)
{
    xmpp_stanza_add_child(parent, child);
    // The parent took its own reference when the child was added, so the creator's is dropped
    // here. The returned pointer lives as long as the parent holds it, and the caller must not
    // release it.
    xmpp_stanza_release(child);
    return child;
}

xmpp_stanza_t* addText(xmpp_stanza_t* parent, const char* name, const QString& text)
{
    xmpp_ctx_t* ctx = xmpp_stanza_get_context(parent);
    xmpp_stanza_t* e = add(parent, element(ctx, name));
    xmpp_stanza_t* t = xmpp_stanza_new(ctx);
    const QByteArray u = text.toUtf8();
    // The size counts UTF-8 bytes, not characters: "é" is one character but two bytes.
    xmpp_stanza_set_text_with_size(t, u.constData(), size_t(u.size()));
    add(e, t);
    return e;
}

void setAttr(xmpp_stanza_t* s, const char* name, const QString& value)
{
    xmpp_stanza_set_attribute(s, name, value.toUtf8().constData());
}

QString newStanzaId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

xmpp_stanza_t* submitForm(xmpp_ctx_t* ctx, const QString& formType, const FormFields& fields)
{
    xmpp_stanza_t* x = element(ctx, "x", kDataNs);
    xmpp_stanza_set_attribute(x, "type", "submit");
    xmpp_stanza_t* f = add(x, element(ctx, "field"));
    xmpp_stanza_set_attribute(f, "var", "FORM_TYPE");
    xmpp_stanza_set_attribute(f, "type", "hidden");
    addText(f, "value", formType);
    for (const auto& [var, value] : fields) {
        xmpp_stanza_t* field = add(x, element(ctx, "field"));
        setAttr(field, "var", var);
        addText(field, "value", value);
    }
    return x;
}

QString formValue(xmpp_stanza_t* form, const char* var)
{
    for (xmpp_stanza_t* f = form ? xmpp_stanza_get_children(form) : nullptr; f; f = xmpp_stanza_get_next(f)) {
        // Text nodes have no name, hence the check of n. The first field with this var wins;
        // without one the result is empty.
        const char* n = xmpp_stanza_get_name(f);
        if (n && qstrcmp(n, "field") == 0 && attribute(f, "var") == QLatin1String(var))
            return childText(f, "value");
    }
    return {};
}

bool hasFeature(xmpp_stanza_t* query, const char* feature)
{
    for (xmpp_stanza_t* c = query ? xmpp_stanza_get_children(query) : nullptr; c; c = xmpp_stanza_get_next(c)) {
        const char* n = xmpp_stanza_get_name(c);
        if (n && qstrcmp(n, "feature") == 0 && attribute(c, "var") == QLatin1String(feature))
            return true;
    }
    return false;
}

std::optional<MessagingError> iqError(xmpp_stanza_t* reply)
{
    if (!reply)
        return MessagingError { kMessagingErrorServerNotReachable, QStringLiteral("the server did not answer") };
    // A reply of another type, or a presence with no type, counts as success.
    if (attribute(reply, "type") != u"error")
        return std::nullopt;
    xmpp_stanza_t* error = childOf(reply, "error");
    QString condition;
    // The condition is the name of the first child element other than "text": children "text" and
    // "forbidden" give "forbidden".
    for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c))
        if (const char* n = xmpp_stanza_is_tag(c) ? xmpp_stanza_get_name(c) : nullptr; n && qstrcmp(n, "text") != 0) {
            condition = QString::fromUtf8(n);
            break;
        }
    // A condition not listed below keeps this code, and its name still becomes the message;
    // without a condition the message is "refused".
    int code = kMessagingErrorServerRefused;
    if (condition == u"forbidden" || condition == u"not-allowed" || condition == u"registration-required"
        || condition == u"not-authorized")
        code = kMessagingErrorPermissionDenied;
    else if (condition == u"item-not-found" || condition == u"recipient-unavailable")
        code = kMessagingErrorNotFound;
    else if (condition == u"policy-violation")
        code = kMessagingErrorForbiddenWords;
    else if (condition == u"conflict")
        code = kMessagingErrorAlreadyInChatroom;
    return MessagingError { code, condition.isEmpty() ? QStringLiteral("refused") : condition };
}

} // namespace platform::xmpp
