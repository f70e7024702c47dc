#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace kavro::test {

// Answers the message boxes a test provokes, in order, and notes what each one showed.
class MessageBoxAnswers {
public:
    struct Shown {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
    };

    // Each answer is the text of the button to press (as the box shows it, with '&').
    explicit MessageBoxAnswers(QStringList answers = {})
        : answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerOpenBox(); });
        timer_.start();
    }

    void expect(const QString& answer) { answers_ << answer; }
    const QList<Shown>& shown() const { return shown_; }
    // Called for any other modal window that opens (a dialog of the test's own making).
    void onOtherModal(std::function<void(QWidget*)> handler) { other_ = std::move(handler); }

private:
    void answerOpenBox() {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            if (modal && other_)
                other_(modal);
            return;
        }
        Shown seen{box->windowTitle(), box->text(), box->icon(), {}};
        QAbstractButton* press = nullptr;
        const QString answer = answers_.isEmpty() ? QString() : answers_.takeFirst();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == answer)
                press = button;
        }
        shown_ << seen;
        if (press)
            press->click();
        else
            box->done(QMessageBox::Cancel); // an unexpected box: close it so the test goes on
    }

    QStringList answers_;
    QList<Shown> shown_;
    QTimer timer_;
    std::function<void(QWidget*)> other_;
};

inline const QString kYes = QStringLiteral("&Sim");
inline const QString kNo = QStringLiteral("&Não");
inline const QString kOk = QStringLiteral("OK");

} // namespace kavro::test
