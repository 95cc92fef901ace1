#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Base/Palette.h"
#include "Controllers/Utils/Dialogs/CustomActionSheet.h"
#include "Models/Account/DoctorInfoModel.h"
#include "Models/Account/ManagerinfoModel.h"
#include "Models/Clinic/ClinicModel.h"
#include "Models/Services/DocSevListModel.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace platform {
class Button;
class WebView;
} // namespace platform

// The thin bar over the top of a page that shows how far it has loaded; it fades in when a load
// starts and out after it has finished.
class WebProgressView final : public QWidget {
    Q_OBJECT
public:
    static inline const QColor kTrackColor = Palette::withAlpha(Palette::kBlack, 0);

    explicit WebProgressView(QWidget* parent = nullptr);
    double progress() const { return m_progress; }
    void setProgress(double progress);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
    double m_alpha = 0;
};

// A page of the service's web site under the navigation bar, with its load progress: help texts,
// agreements, previews and links from QR codes. A doctor, clinic or service preview opened with the
// flag "addBtn" or "previewAddBtn" gets a "分享" button, which shares only an approved record (audit
// state 15 or 20) to WeChat, its moments, SMS, QQ or QZone.
//
// Set the title, the address, and for a shareable preview the flag and the record (and the clinic's
// doctors) before the screen is shown.
class WebViewController : public BaseViewController, public CustomActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr auto kShareFlag = "addBtn";
    static constexpr auto kPreviewShareFlag = "previewAddBtn";
    static constexpr qint64 kProgressFadeMs = 270;

    explicit WebViewController(QWidget* parent = nullptr);
    ~WebViewController() override;

    QString webUrlString() const { return m_webUrlString; }
    void setWebUrlString(const QString& url) { m_webUrlString = url; }
    QString webTitle() const { return m_webTitle; }
    void setWebTitle(const QString& title) { m_webTitle = title; }
    QString flag() const { return m_flag; }
    void setFlag(const QString& flag) { m_flag = flag; }

    std::shared_ptr<DoctorInfoModel> docInfoModel() const { return m_docInfoModel; }
    void setDocInfoModel(std::shared_ptr<DoctorInfoModel> model) { m_docInfoModel = std::move(model); }
    std::shared_ptr<ManagerinfoModel> mangerInfoModel() const { return m_mangerInfoModel; }
    void setMangerInfoModel(std::shared_ptr<ManagerinfoModel> model) { m_mangerInfoModel = std::move(model); }
    std::shared_ptr<ClinicModel> clinicModel() const { return m_clinicModel; }
    void setClinicModel(std::shared_ptr<ClinicModel> model) { m_clinicModel = std::move(model); }
    // A copy of the service: later edits by the opener do not reach the preview.
    std::optional<DocSevListModel> docServiceModel() const { return m_docServiceModel; }
    void setDocServiceModel(const std::optional<DocSevListModel>& model) { m_docServiceModel = model; }
    // A partner's cooperative service: held for the preview, brings no share button.
    BaseInfoPtr coopDivideModel() const { return m_coopDivideModel; }
    void setCoopDivideModel(BaseInfoPtr model) { m_coopDivideModel = std::move(model); }
    QList<std::shared_ptr<DoctorInfoModel>> docArray() const { return m_docArray; }
    void setDocArray(const QList<std::shared_ptr<DoctorInfoModel>>& doctors) { m_docArray = doctors; }

    platform::WebView* webView() const { return m_webView; }
    WebProgressView* progressView() const { return m_progressView; }
    platform::Button* shareButton() const { return m_shareButton; }
    CustomActionSheet* sheet() const { return m_sheet; }
    // Computed once when the view loads.
    QString shareStr() const { return m_shareStr; }

    void shareClick();
    void addSheetView();
    void choseAtIndex(int index) override;
    void sendFriendsContent();
    void sendCircleContent();
    void sendSMSContent();
    void QQ();
    void QQKJ();
    void handleSendResult(int sendResult);

protected:
    void viewDidLoad() override;
    void requestWebView();
    void initProgressView();
    void webViewProgress(double progress);
    void isKindOfModel();
    virtual void addShareButton();

private:
    void showInfo(const QString& text);

    QString m_webUrlString;
    QString m_webTitle;
    QString m_flag;
    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    std::shared_ptr<ManagerinfoModel> m_mangerInfoModel;
    std::shared_ptr<ClinicModel> m_clinicModel;
    std::optional<DocSevListModel> m_docServiceModel;
    BaseInfoPtr m_coopDivideModel;
    QList<std::shared_ptr<DoctorInfoModel>> m_docArray;

    platform::WebView* m_webView = nullptr;
    WebProgressView* m_progressView = nullptr;
    QPointer<platform::Button> m_shareButton;
    QPointer<CustomActionSheet> m_sheet;
    QString m_shareStr;
    platform::Scheduler::TimerId m_fadeOutTimer = 0;
    platform::Animation::Id m_fade = 0;
};
