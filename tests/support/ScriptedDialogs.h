#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lvk9::test {

// The dialogs seam answered from a script, in order, keeping every request for the test to
// inspect. A question nobody scripted is a fault of the test (std::logic_error), unless the
// test says how such questions are answered.
class ScriptedDialogs final : public platform::Dialogs {
public:
    // `before` runs when the box is up, before the button is pressed (what the user does
    // meanwhile).
    void answerMessage(platform::MsgResult result, std::function<void()> before = {})
    {
        m_messages.push_back({result, std::move(before)});
    }
    void answerFile(std::optional<platform::FileDialogAnswer> answer) { m_files.push_back(std::move(answer)); }
    // Boxes with only an OK button are acknowledged without a script.
    void acknowledgeOkBoxes(bool yes = true) { m_acknowledgeOk = yes; }
    // Every question without a scripted answer gets `result`.
    void answerUnscripted(platform::MsgResult result) { m_unscripted = result; }

    const std::vector<platform::MessageBoxRequest>& messageRequests() const { return m_messageRequests; }
    const std::vector<platform::FileDialogRequest>& fileRequests() const { return m_fileRequests; }
    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& request : m_messageRequests)
            texts.push_back(request.text);
        return texts;
    }
    bool exhausted() const { return m_messages.empty() && m_files.empty(); }

    platform::MsgResult messageBox(const platform::MessageBoxRequest& request) override
    {
        m_messageRequests.push_back(request);
        if (m_messages.empty()) {
            if (m_acknowledgeOk && request.buttons == platform::MsgButtons::Ok)
                return platform::MsgResult::Ok;
            if (m_unscripted)
                return *m_unscripted;
            throw std::logic_error("unscripted message box: " + request.text);
        }
        Scripted answer = std::move(m_messages.front());
        m_messages.pop_front();
        if (answer.before)
            answer.before();
        return answer.result;
    }

    std::optional<platform::FileDialogAnswer> getOpenFileName(const platform::FileDialogRequest& request) override
    {
        return nextFile(request);
    }

    std::optional<platform::FileDialogAnswer> getSaveFileName(const platform::FileDialogRequest& request) override
    {
        return nextFile(request);
    }

private:
    struct Scripted {
        platform::MsgResult result;
        std::function<void()> before;
    };

    std::optional<platform::FileDialogAnswer> nextFile(const platform::FileDialogRequest& request)
    {
        m_fileRequests.push_back(request);
        if (m_files.empty())
            throw std::logic_error("unscripted file dialog: " + request.title);
        auto answer = std::move(m_files.front());
        m_files.pop_front();
        return answer;
    }

    std::deque<Scripted> m_messages;
    std::deque<std::optional<platform::FileDialogAnswer>> m_files;
    std::vector<platform::MessageBoxRequest> m_messageRequests;
    std::vector<platform::FileDialogRequest> m_fileRequests;
    bool m_acknowledgeOk = false;
    std::optional<platform::MsgResult> m_unscripted;
};

} // namespace lvk9::test
