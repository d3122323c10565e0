// The one road to the operator: the model's service, once routed, reaches
// the handlers that tests install, with the kind of dialog it would show.
#include "views/common/messages.h"

#include "model/base/message_service.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MessagesTest : public ::testing::Test {
protected:
    MessagesTest()
    {
        // Both handlers write into this fixture and open no dialog, so a test never waits for an
        // operator.
        StationMessages().ShowMessage = [this](TMsgDlgType type, const QString &text) {
            Shown.push_back({type, text});
        };
        StationMessages().AskYesNo = [this](TMsgDlgType type, const QString &text) {
            Asked.push_back({type, text});
            return Answer;
        };
    }
    ~MessagesTest() override
    {
        // The handlers hold a pointer to this fixture and both services outlive it. Putting back
        // empty objects drops that pointer and also undoes the routing, which the first test needs
        // to find absent.
        StationMessages() = TStationMessages();
        MessageService() = TMessageService();
    }

    struct TSeen {
        TMsgDlgType Type;
        QString Text;
    };
    std::vector<TSeen> Shown, Asked;
    // The handler reads this at each question, so a test can change the reply between two calls.
    bool Answer = true;
};

} // namespace

TEST_F(MessagesTest, TheModelsMessagesAndQuestionsTakeTheOneRoadOnceRouted)
{
    // Unrouted, the model's service does not reach the dialogs: a question
    // answers no.
    ShowModelMessage(QStringLiteral("before"));
    EXPECT_FALSE(AskModelQuestion(QStringLiteral("before?")));
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(Asked.empty());

    RouteModelMessages();
    ShowModelMessage(QStringLiteral("A message."));
    EXPECT_TRUE(AskModelQuestion(QStringLiteral("A question?")));
    Answer = false;
    EXPECT_FALSE(AskModelQuestion(QStringLiteral("Another?")));

    // A count of one also proves that the message sent before the routing was not kept and
    // delivered late.
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Shown[0].Text, QStringLiteral("A message."));
    ASSERT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("A question?"));
    EXPECT_EQ(Asked[1].Text, QStringLiteral("Another?"));
}

TEST_F(MessagesTest, TheProgramsOwnCallsKeepTheirKind)
{
    // No RouteModelMessages() here: these calls reach the handlers directly, and the kind the
    // caller passes must arrive unchanged, not as the information or confirmation kind that the
    // model's calls get.
    ShowStationMessage(TMsgDlgType::mtError, QStringLiteral("Failed."));
    EXPECT_TRUE(AskStationQuestion(TMsgDlgType::mtWarning, QStringLiteral("Sure?")));
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Type, TMsgDlgType::mtError);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(Asked[0].Text, QStringLiteral("Sure?"));
}
