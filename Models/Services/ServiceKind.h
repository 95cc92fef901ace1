#pragma once

#include <QtGlobal>

// The catalogue code of a service (`service_id`); it decides which page opens the service. Codes
// not listed here are catalogue services with a detail page of their own.
struct ServiceKind final {
    enum : qint64 {
        Custom = 0,
        Video = 3,
        TextAndPicture = 4,
        Referral = 5,
        Appointment = 6,
        VideoOther = 7,
    };

    // The page of a doctor's service, wherever its row is opened.
    enum class Page { Custom, Video, Referral, OrderDiagnose };

    static Page pageFor(qint64 code)
    {
        if (code == Custom)
            return Page::Custom;
        if (isVideo(code) || code == TextAndPicture || code == Appointment)
            return Page::Video;
        if (code == Referral)
            return Page::Referral;
        return Page::OrderDiagnose;
    }

    static bool isVideo(qint64 code) { return code == Video || code == VideoOther; }
    static bool isCatalogue(qint64 code)
    {
        return code != Custom && !isVideo(code) && code != TextAndPicture && code != Referral && code != Appointment;
    }
};
