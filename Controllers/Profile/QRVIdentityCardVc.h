#pragma once

#include "Controllers/Base/BaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>

class DoctorInfoModel;

// The doctor's identity card number, needed for certification: checked for its form, saved with the
// service and written into the opener's own record.
class QRVIdentityCardVc final : public BaseViewController {
    Q_OBJECT
public:
    static constexpr auto kInvalidText = "身份证输入有误";
    static constexpr auto kSavedText = "保存成功";

    explicit QRVIdentityCardVc(QWidget* parent = nullptr);

    void setDocInfoModel(const std::shared_ptr<DoctorInfoModel>& record) { m_docInfoModel = record; }
    QLineEdit* textField() const { return m_textField; }

    void save();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<DoctorInfoModel> m_docInfoModel;
    QPointer<QLineEdit> m_textField;
};
