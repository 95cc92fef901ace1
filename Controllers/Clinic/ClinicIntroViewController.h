/*
 * Declares a text editor that is set up wholly through its setters before it is shown. Two
 * predicates steer it: one chooses the wording, the other the record a save goes to. The records
 * are shared with the caller, so a save changes the caller's objects.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

// Forward declarations are enough here, since the header holds the records only through
// shared_ptr.
class ClinicModel;
class DoctorInfoModel;

// The long-text editor: the clinic's introduction, or one of a doctor's three texts (speciality,
// work history, research and awards). "保存" sends the whole record; the caller's record object
// takes the text first.
class ClinicIntroViewController final : public BaseViewController {
    Q_OBJECT
public:
    // The value for setPersonInfo() that marks a doctor's text; another value, or none, gives the
    // clinic's wording.
    static constexpr auto kPersonInfo = "personInfo";
    static constexpr auto kSuperiority = "superiority";
    static constexpr auto kDescriptions = "descriptions";
    static constexpr auto kWinning = "winning";
    // A clinic manager editing a member doctor.
    static constexpr qint64 kManagerIdentify = 52273751;
    static constexpr qint64 kCloseDelayMs = 1000;

    explicit ClinicIntroViewController(QWidget* parent = nullptr);

    void setPersonInfo(const QString& personInfo) { m_personInfo = personInfo; }
    void setFlag(const QString& flag) { m_flag = flag; }
    void setContent(const QString& content) { m_content = content; }
    // Shared, not copied: save() writes the text into this object, and does nothing when the
    // record it needs is null.
    void setClinicModel(const std::shared_ptr<ClinicModel>& record) { m_clinicModel = record; }
    void setDocModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docModel = record; }
    void setDocMaIdentify(qint64 identify) { m_docMaIdentify = identify; }

    QPlainTextEdit* textView() const { return m_textView; }
    QLabel* placeholder() const { return m_placeholder; }

    void save();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isPerson() const { return m_personInfo == QLatin1String(kPersonInfo); }
    // Wider than isPerson(): with an empty m_personInfo and m_docMaIdentify equal to
    // kManagerIdentify, isPerson() is false but the doctor's record is still the one saved.
    bool savesDoctor() const { return isPerson() || m_docMaIdentify == kManagerIdentify; }
    QString initialText() const;
    QString placeholderText() const;
    void textChanged();
    void layoutText();

    QString m_personInfo;
    QString m_flag;
    // The starting text when no doctor's record supplies one; save() doesn't update it.
    QString m_content;
    std::shared_ptr<ClinicModel> m_clinicModel;
    std::shared_ptr<DoctorInfoModel> m_docModel;
    qint64 m_docMaIdentify = 0;
    // Null until viewDidLoad() builds the widgets, and so are the two labels below.
    QPointer<QPlainTextEdit> m_textView;
    QPointer<QLabel> m_placeholder;
    QPointer<QLabel> m_limitLabel;
};
