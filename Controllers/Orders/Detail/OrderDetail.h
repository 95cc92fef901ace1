/*
 * Declares the order detail screen, which is at once the data source and delegate of its own table
 * and the delegate of the rows inside it. Rows report taps through the small delegate interfaces,
 * and the overrides here turn them into a call, a picture browser or a redraw. Network answers
 * arrive in onRequestFinished() under the tags declared below and fill the model members that the
 * table methods read. The caller creates the screen and sets the order id before it is shown.
 */
#pragma once

#include "Controllers/Base/BaseViewController.h"
#include "Controllers/Orders/Detail/AdviceCell.h"
#include "Controllers/Orders/Detail/IntroductionCell.h"
#include "Controllers/Orders/Detail/MsgCell.h"
#include "Controllers/Orders/Detail/PreClinicCell.h"
#include "Controllers/Orders/Detail/SymptomsCell.h"
#include "Models/Orders/MessageAdviceModel.h"
#include "Models/Orders/OrderDetailModel.h"
#include "Models/Orders/OrderModel.h"
#include "Platform/ui/RefreshHeader.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <optional>

// The detail of one appointment order: its state in a sentence with the actions the state allows,
// the appointment, for managers the doctor and the service, the visitor and the symptoms, the advice,
// the evaluation and the messages.
class OrderDetail final : public BaseViewController,
                          public platform::TableViewDataSource,
                          public platform::TableViewDelegate,
                          public callDelegate,
                          public advDelegate,
                          public msgDelegate,
                          public symAdvDelegate,
                          public showDelegate {
    Q_OBJECT
public:
    // This and the next four are request tags: they are sent with a request and compared in
    // onRequestFinished() to tell the answers apart, so they must stay distinct.
    static constexpr auto kAlreadyRead = "alreadyRead";
    static constexpr auto kOrderDetailList = "orderDetailList";
    static constexpr auto kConfirmVerify = "confirm_verify";
    static constexpr auto kDoctorConfirmService = "doctor_confirm_service";
    static constexpr auto kDoctorAgreeReimburse = "doctor_agree_reimburse";
    // The value for setFromLeft() that makes the screen reload at each appearance; other texts
    // have no effect.
    static constexpr auto kFromLeft = "fromLeft";
    // Checked at compile time against the list of row types, and also the size of the title table.
    static constexpr int kSections = 8;
    static constexpr int kLeftButtonTag = 1970;
    static constexpr int kRightButtonTag = 1971;
    static constexpr int kMessageButtonTag = 1888;

    explicit OrderDetail(QWidget* parent = nullptr);
    ~OrderDetail() override;

    const OrderModel& orderModel() const { return m_orderModel; }
    // Sets the id alone; the rest of the order stays at its defaults until the details answer
    // replaces the whole model.
    void setOrderId(const QString& id) { m_orderModel.id = id; }
    const std::optional<Order_item>& orderItem() const { return m_orderItem; }
    const OrderDetailModel& orderDetailModel() const { return m_orderDetailModel; }
    const QList<MessageAdviceModel>& msgModelAry() const { return m_msgModelAry; }
    const QList<MessageAdviceModel>& adviceModelAry() const { return m_adviceModelAry; }
    QString fromLeft() const { return m_fromLeft; }
    void setFromLeft(const QString& fromLeft) { m_fromLeft = fromLeft; }
    QString backMobile() const { return m_backMobile; }
    platform::TableView* baseTable() const { return m_baseTable; }
    const std::optional<QPixmap>& image() const { return m_image; }

    // The sentence of an appointment status, none for a status without one.
    static QString stateSentence(int status);
    bool isSectionShown(int section) const;

    void reload();
    void leftAction();
    void rightAction();
    void openEditor(unsigned type);

    // Rows.
    using callDelegate::callTelPhoneWith;
    // The using declaration above keeps other overloads from callDelegate visible, which this
    // override would otherwise hide.
    void callTelPhoneWith(PreClinicCell* cell) override;
    void postWithAdviceCell(AdviceCell* cell, int selectedIndex, const QStringList& imageArray) override;
    void postWithMsgCell(MsgCell* cell, int selectedIndex, const QStringList& imgAry) override;
    void postWithSymptomsCell(SymptomsCell* cell, int selectedIndex, const QStringList& imageArray) override;
    void postWithNotification() override;

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

    // Table.
    int numberOfSectionsInTableView(platform::TableView* tableView) override;
    int numberOfRowsInSection(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRowAtIndexPath(
        platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForRowAtIndexPath(platform::TableView* tableView, const platform::IndexPath& indexPath) override;
    int heightForHeaderInSection(platform::TableView* tableView, int section) override;
    int heightForFooterInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(platform::TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(platform::TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool isManager() const;
    // Gives 0 until an order item has been loaded, so callers need no check of their own.
    int status() const { return m_orderItem ? m_orderItem->status : 0; }
    bool hasActionBar() const;
    void fill(platform::TableViewCell* cell, const platform::IndexPath& indexPath);
    void confirmThenSend(const QString& question);
    void showPictures(const QStringList& images, int index);
    void fetchServiceImage();

    OrderModel m_orderModel;
    // Empty until a details answer brings at least one item; the table is shown only once it is
    // set.
    std::optional<Order_item> m_orderItem;
    // A copy of the appointment in m_orderItem, taken together with it; update both or neither.
    OrderDetailModel m_orderDetailModel;
    QList<MessageAdviceModel> m_msgModelAry;
    QList<MessageAdviceModel> m_adviceModelAry;
    QString m_fromLeft;
    QString m_backMobile;
    // Empty before the first picture arrives and again after a failed fetch.
    std::optional<QPixmap> m_image;
    // Guarded pointers: they turn null when the widget is destroyed, and the null checks around
    // their use also cover calls made before viewDidLoad().
    QPointer<platform::TableView> m_baseTable;
    QPointer<platform::RefreshHeader> m_header;
    QPointer<platform::ProgressHud> m_windowHud;
    // Number of the latest picture fetch; answers bearing an older number are dropped.
    int m_imageFetch = 0;
    // Cells used only for measuring row heights; they are filled like real rows but are not handed
    // to the table.
    QHash<QString, platform::TableViewCell*> m_templates;
};
