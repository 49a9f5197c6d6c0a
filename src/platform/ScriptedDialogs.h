/*
 * Test double for the Dialogs seam. Before the code under test runs, the test queues answers with
 * answerMessage and answerFile; each dialog call then takes the next answer first in, first out.
 * Message boxes and file dialogs draw from separate queues, and open and save share the file
 * queue. Every request is recorded before its answer is taken, so a test can inspect even the
 * request that threw because nothing was scripted for it.
 */
#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <stdexcept>
#include <vector>

namespace lvk9::platform {

// Answers from a script, in order, and keeps every request for the test to inspect. A
// question nobody scripted is a fault of the test, not a silent default.
class ScriptedDialogs final : public Dialogs {
public:
    void answerMessage(MsgResult result) { m_messages.push_back(result); }
    // Queuing std::nullopt makes the next file dialog return no answer, the same result QtDialogs
    // gives for a cancelled dialog.
    void answerFile(std::optional<FileDialogAnswer> answer) { m_files.push_back(std::move(answer)); }

    const std::vector<MessageBoxRequest>& messageRequests() const { return m_messageRequests; }
    const std::vector<FileDialogRequest>& fileRequests() const { return m_fileRequests; }
    // True once every queued answer has been used, which lets a test check that no scripted
    // question went unasked.
    bool exhausted() const { return m_messages.empty() && m_files.empty(); }

    MsgResult messageBox(const MessageBoxRequest& request) override
    {
        // Recorded before the queue check, so the unscripted request is still in messageRequests
        // when the exception propagates.
        m_messageRequests.push_back(request);
        if (m_messages.empty())
            throw std::logic_error("unscripted message box: " + request.text);
        const MsgResult result = m_messages.front();
        m_messages.pop_front();
        return result;
    }

    std::optional<FileDialogAnswer> getOpenFileName(const FileDialogRequest& request) override
    {
        return nextFile(request);
    }

    std::optional<FileDialogAnswer> getSaveFileName(const FileDialogRequest& request) override
    {
        return nextFile(request);
    }

private:
    // Open and save consume the same queue, so answers must be scripted in the order the code
    // under test calls either one.
    std::optional<FileDialogAnswer> nextFile(const FileDialogRequest& request)
    {
        m_fileRequests.push_back(request);
        if (m_files.empty())
            throw std::logic_error("unscripted file dialog: " + request.title);
        auto answer = std::move(m_files.front());
        m_files.pop_front();
        return answer;
    }

    std::deque<MsgResult> m_messages;
    std::deque<std::optional<FileDialogAnswer>> m_files;
    std::vector<MessageBoxRequest> m_messageRequests;
    std::vector<FileDialogRequest> m_fileRequests;
};

} // namespace lvk9::platform
