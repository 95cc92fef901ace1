#pragma once

#include "Controllers/Utils/Text/LocalizedStrings.h"

#include <QString>

// A failure of the voice device: the text of its "error." key as the domain and a small code, nothing
// more; callers show at most a text of their own.
struct VoiceError {
    QString domain;
    int code = 0;

    static VoiceError make(const char* key, int code)
    {
        return VoiceError { LocalizedStrings::text(QString::fromLatin1(key)), code };
    }
    bool operator==(const VoiceError&) const = default;
};
