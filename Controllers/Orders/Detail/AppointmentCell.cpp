/*
 * Shows a patient's details as a stack of captioned lines and sizes the row to what is shown. The
 * labels and the separator are created once in the constructor; a fill then rewrites the texts,
 * places the lines from top to bottom with a running edge, and resizes the cell last. The row's
 * height is therefore right only after a fill.
 */
#include "Controllers/Orders/Detail/AppointmentCell.h"

#include "Controllers/Base/Palette.h"
#include "Controllers/Orders/Detail/DetailRowParts.h"
#include "Controllers/Orders/List/OrderRowParts.h"
#include "Controllers/Orders/List/OrderRowText.h"

using namespace DetailRowParts;

AppointmentCell::AppointmentCell(QWidget* parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setBackgroundColor(Palette::kWhite);
    lineView = hairline(contentView());
    for (QLabel** l : { &nameLab, &sexLab, &heightLab, &weightLab, &BloodTypeLab, &birthdayLab, &phoneLab }) {
        *l = OrderRowParts::label(contentView(), 14, Palette::kText, false);
        OrderRowText::makeRichLabel(*l);
    }
}

QString AppointmentCell::fillWithaString(const QString& caption, const QString& value)
{
    return OrderRowText::fillWithaString(caption, value);
}

void AppointmentCell::fillDataWithInfo(const std::optional<PatientModel>& patient)
{
    // Without a patient a default model stands in, so the layout below runs unchanged. `present`
    // keeps that model's sex value from being shown as a real one.
    const PatientModel p = patient.value_or(PatientModel());
    const bool present = patient.has_value();
    QString sex;
    if (present && p.sex == 1)
        sex = QStringLiteral("男");
    else if (present && p.sex == 0)
        sex = QStringLiteral("女");
    struct Line {
        QLabel* label;
        QString caption;
        QString value;
        bool hidden;
    };
    const QList<Line> lines {
        { nameLab, QStringLiteral("姓名："), p.realname, false },
        { sexLab, QStringLiteral("性别："), sex, false },
        { heightLab, QStringLiteral("身高："), QStringLiteral("%1cm").arg(p.height), p.height == 0 },
        { weightLab, QStringLiteral("体重："), QStringLiteral("%1kg").arg(p.weight), p.weight == 0 },
        { BloodTypeLab, QStringLiteral("血型："), p.blood, p.blood.isEmpty() },
        { birthdayLab, QStringLiteral("生日："), QString(p.birthday).replace(QLatin1Char('-'), QLatin1Char('/')),
            false },
        { phoneLab, QStringLiteral("手机号："), p.mobile, p.mobile.isEmpty() },
    };
    const int w = screenWidth();
    // `bottom` is the lower edge of the last visible line. From 5, a visible line adds 5 + 17, so
    // three of them end at 71 and the row is 76 high.
    int bottom = 5;
    for (const Line& line : lines) {
        line.label->setText(fillWithaString(line.caption, line.value));
        // A hidden line leaves `bottom` alone, so the next one moves up into its place. The show()
        // further down undoes a hide left by an earlier fill.
        if (line.hidden) {
            line.label->setGeometry(10, bottom, w - 20, 0);
            line.label->hide();
            continue;
        }
        line.label->setGeometry(10, bottom + 5, w - 20, kLineHeight);
        line.label->show();
        bottom += 5 + kLineHeight;
    }
    const int height = bottom + 5;
    lineView->setGeometry(0, height - 1, w, 1);
    resize(w, height);
}
