/*
 * Adapts the shared service settings page to one kind of service. On load the record's service_id
 * becomes a small type number, which then picks the table's sections and guards the online switch.
 * The notice is looked up from the service_id directly, because the two video kinds share a type
 * but not a text.
 */
#include "Controllers/Services/VideoServerVC.h"

#include "Models/Services/ServiceKind.h"
#include "Platform/Config.h"
#include "Platform/Services.h"

VideoServerVC::VideoServerVC(QWidget* parent)
    : ServiceSettingsVC(parent)
{
}

unsigned VideoServerVC::typeFor(qint64 serviceId)
{
    if (ServiceKind::isVideo(serviceId))
        return 1;
    if (serviceId == ServiceKind::TextAndPicture)
        return 2;
    if (serviceId == ServiceKind::Appointment)
        return 3;
    return 0;
}

QString VideoServerVC::noticeFor(qint64 serviceId)
{
    if (serviceId == ServiceKind::Video) {
        const QString host = platform::Services::config().value(kWebConsoleSetting);
        return QStringLiteral("请设置您的预上线时间，系统会在您指定时间对您进行提醒。与用户进行视频，您可以通过电脑浏览"
                              "器访问网站 “")
            + host + QStringLiteral("” 进行登录，登录后点击 “视频” 版块即可接受用户向您发起的视频邀请。");
    }
    if (serviceId == ServiceKind::VideoOther)
        return QStringLiteral("请在“账户”中设置您的“服务时段“，如果有用户在您设置的时段内发起该服务，我们将会提醒您。");
    if (serviceId == ServiceKind::TextAndPicture)
        return QStringLiteral("图文咨询服务上线后，用户将可以对您进行健康咨询，咨询内容将以图片与文字的方式进行。");
    return {};
}

void VideoServerVC::viewDidLoad()
{
    // Set before the base class loads, so whatever it asks of sections() meanwhile sees the right
    // type; at 0 an appointment would get the two-section layout.
    m_type = typeFor(fields().service_id);
    ServiceSettingsVC::viewDidLoad();
}

QList<QList<ServiceSettingsVC::Row>> VideoServerVC::sections() const
{
    if (m_type == 3)
        return { { Row::Price, Row::Time, Row::Divide }, { Row::Audit }, { Row::Online } };
    return { { Row::Price, Row::Divide }, { Row::Online } };
}

QString VideoServerVC::noticeText() const
{
    return noticeFor(fields().service_id);
}

void VideoServerVC::switchTapped()
{
    // Only going online is held back: a consultation already online can still be switched off. The
    // unset share is recognised by its display text, so m_divideStr must match kNotSet exactly.
    if (!ServicePage::isOnline(fields().online) && m_type == 2
        && m_divideStr == QString::fromUtf8(ServicePage::kNotSet)) {
        showMbHudWithInfo(kNoDivideText);
        return;
    }
    ServiceSettingsVC::switchTapped();
}
