#pragma once

#include "Models/Messages/ListMod.h"
#include "Platform/ui/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// What the three kinds of article row share: the title, the source ("来源未知" without one), how
// long ago the article was published, and the read mark from "newsRed" that greys the title.
class NewsArticleCell : public platform::TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReadKey = "newsRed";
    static constexpr auto kUnknownSource = "来源未知";
    static constexpr int kTitleFontSize = 16;
    static constexpr int kSourceFontSize = 12;

    NewsArticleCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    virtual void setListMod(const ListMod& listMod);
    const ListMod& listMod() const { return m_listMod; }
    bool isRed() const { return m_isRed; }

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* sourceLab() const { return m_sourceLab; }
    QLabel* dateLab() const { return m_dateLab; }

    // Whether the user default "newsRed" holds the article id.
    static bool isRead(int articleId);
    // The height the row's content needs at its width, once filled.
    virtual int fittingHeight() const = 0;

protected:
    QLabel* m_titleLabel;
    QLabel* m_sourceLab;
    QLabel* m_dateLab;
    ListMod m_listMod;
    bool m_isRed = false;
};

// A text-only article row.
class OnlyTextViewCell final : public NewsArticleCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "OnlyTextViewCell";
    explicit OnlyTextViewCell(QWidget* parent = nullptr);
    QLabel* contentTextLab() const { return m_titleLabel; }
    void setListMod(const ListMod& listMod) override;
    int fittingHeight() const override;
};

// An article row with one picture on the right.
class OneImgCell final : public NewsArticleCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "OneImgCell";
    static constexpr int kPictureWidth = 112;
    static constexpr int kPictureHeight = 84;
    explicit OneImgCell(QWidget* parent = nullptr);
    QLabel* contentLab() const { return m_titleLabel; }
    QLabel* imgBtn() const { return m_imgBtn; }
    void setListMod(const ListMod& listMod) override;
    int fittingHeight() const override;

private:
    QLabel* m_imgBtn;
};

// An article row with two or three pictures under its title.
class MoreImgCell final : public NewsArticleCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "MoreImgCell";
    explicit MoreImgCell(QWidget* parent = nullptr);
    QLabel* contentTextLab() const { return m_titleLabel; }
    QLabel* firstImgView() const { return m_images[0]; }
    QLabel* secondImgView() const { return m_images[1]; }
    QLabel* thirdImgView() const { return m_images[2]; }
    void setListMod(const ListMod& listMod) override;
    int fittingHeight() const override;

private:
    QLabel* m_images[3];
};
