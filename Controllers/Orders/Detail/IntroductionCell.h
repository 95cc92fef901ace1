#pragma once

#include "Models/Account/DoctorInfoModel.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>

namespace platform {
class Button;
}

class showDelegate {
public:
    virtual ~showDelegate() = default;
    virtual void postWithNotification() { }
};

// A doctor's introduction: picture, name and title, the audit or certification marks, hospital and
// subjects, and three text blocks cut to about three lines with "展开＞" until expanded. Expanded
// blocks are remembered in the user defaults until the showing screen goes.
class IntroductionCell final : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "IntroductionCell";
    static constexpr auto kGoodat = "goodat";
    static constexpr auto kWorkExperience = "workExperience";
    static constexpr auto kScientific = "scientific";
    static constexpr auto kExpandTitle = "展开＞";
    explicit IntroductionCell(QWidget* parent = nullptr);

    void fillDataWithModel(const DoctorInfoModel& doctor);
    void fillDataWithWord(const QString& caption, const QString& text, QLabel* label);
    static QString fillWithaString(const QString& caption, const QString& text);
    void click(platform::Button* button);
    // The first `units` UTF-16 units of the text, one fewer where the cut would split a pair.
    static QString cutText(const QString& text, int units);
    // Forgets every expanded block (the showing screens call it when they go).
    static void removeExpandedMarks();

    void setShowDelegate(showDelegate* delegate) { m_delegate = delegate; }
    void setFromReferral(const QString& fromReferral) { m_fromReferral = fromReferral; }

    QLabel* headImgView;
    QLabel* doctorNameLab;
    QLabel* positionLab;
    QLabel* statusLab;
    QLabel* renzLab;
    QLabel* whichHospitalLab;
    QLabel* goodAtFieldLab;
    QLabel* workExperienceLab;
    QLabel* scientificResultsLab;
    platform::Button* firstButton;
    platform::Button* secondButton;
    platform::Button* thirdButton;
    QWidget* firstLine;
    QWidget* secondLine;
    QWidget* thirdLine;
    QWidget* imgBottomLine;

private:
    void setMarks(qint64 publish);
    QString m_fromReferral;
    showDelegate* m_delegate = nullptr;
};
