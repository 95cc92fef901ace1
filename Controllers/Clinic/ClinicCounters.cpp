#include "Controllers/Clinic/ClinicCounters.h"

#include "Controllers/Base/AppStyle.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Clinic/Style.h"
#include "Controllers/Utils/Builder.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Services.h"

ClinicCounters::ClinicCounters(QWidget* parent, QObject* row)
    : m_row(row)
{
    m_messages = textButton(parent, {}, ClinicStyle::kCounterButton);
    m_newOrders = textButton(parent, {}, ClinicStyle::kCounterButton);
    m_toServe = textButton(parent, {}, ClinicStyle::kCounterButton);
    m_settings = textButton(parent, QString::fromUtf8(kSettingsTitle),
        ButtonStyle { .fontSize = 14, .titleColor = AppStyle::kGreen, .background = kGroupedBackground });
    QObject::connect(
        m_messages, &QAbstractButton::clicked, row, [this] { postRow(K_Notyfication_Click_For_Msg, m_row); });
    QObject::connect(
        m_newOrders, &QAbstractButton::clicked, row, [this] { postRow(K_Notyfication_Click_NewOrder, m_row); });
    QObject::connect(
        m_toServe, &QAbstractButton::clicked, row, [this] { postRow(K_Notyfication_Click_For_Server, m_row); });
}

QString ClinicCounters::text(const char* format, int count)
{
    return QString::fromUtf8(format).arg(ClinicModel::displayCount(count));
}

void ClinicCounters::paint(platform::Button* counter, int count)
{
    const bool any = count >= 1;
    counter->setTitleColor(any ? Palette::kWhite : kGreyText);
    counter->setBackgroundColor(any ? AppStyle::kGreen : kGroupedBackground);
}

void ClinicCounters::fill(const ClinicModel& clinic)
{
    m_messages->setTitle(text(kMessagesFormat, clinic.messagecount));
    m_newOrders->setTitle(text(kNewOrdersFormat, clinic.ordercount));
    m_toServe->setTitle(text(kToServeFormat, clinic.waitservicecount));
    paint(m_messages, clinic.messagecount);
    paint(m_newOrders, clinic.ordercount);
    paint(m_toServe, clinic.waitservicecount);
}

void ClinicCounters::place(int top, int width)
{
    const int w = (width - 75) / 3;
    int x = kLeft;
    for (platform::Button* counter : { m_messages, m_newOrders, m_toServe }) {
        counter->setGeometry(x, top, w, kHeight);
        x += w + kGap;
    }
    m_settings->setGeometry(x, top, kSettingsWidth, kHeight);
}

int ClinicCounters::bottom() const
{
    return m_messages->geometry().bottom() + 1;
}

void ClinicCounters::postRow(const char* name, QObject* row)
{
    platform::Services::notifications().post(name, QVariant::fromValue(row));
}

void ClinicCounters::postClinic(const char* name, const ClinicModel& clinic)
{
    platform::Services::notifications().post(
        name, QVariant::fromValue(BaseInfoPtr(std::make_shared<ClinicModel>(clinic))));
}
