// The server's frame: a request as large as the stated limit is answered and a larger one is
// refused with 413 without reading on; clients that trickle a byte at a time, before the TLS
// handshake or in the middle of a request head, are closed at their deadline and stall nobody.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "server_fixture.h"

namespace {

using server_test::Reply;

class Frame : public server_test::ServerFixture {
protected:
  bunker_server::ServerOptions Options() const override {
    bunker_server::ServerOptions o = ServerFixture::Options();
    o.head_deadline_ms = 1000;
    return o;
  }

  /// A TCP connection to the server, nothing sent yet; -1 on failure.
  int Connect() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(server_->Port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (fd >= 0) ::close(fd);
      return -1;
    }
    return fd;
  }
};

TEST_F(Frame, ARecordOfTwoHundredKilobytesIsAnsweredAndALargerBodyThanTheLimitIsRefused) {
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  // The client's reward text of a stage end may run long; a form body of about 200 kB (the
  // record enciphered, in Base64, URL-encoded) is read whole and answered.
  const std::string longText(140 * 1024, 'a');
  const nlohmann::json data = {User(), "1", "1001", "no-such-key", "0", longText, "0", {"1", "1", "0"}, {}};
  const std::string q = Encipher(Record("stageend", skey_, data));
  std::size_t escaped = 0;
  for (char c : q) escaped += (c == '+' || c == '/' || c == '=') ? 2 : 0;
  ASSERT_GT(q.size() + escaped, 190u * 1024) << "the body tried is as long as intended";
  ASSERT_LT(q.size() + escaped, 256u * 1024);
  Reply big = PostForm("stage.php", {{"q", q}});
  ASSERT_EQ(big.status, 200);
  ASSERT_TRUE(big.decoded);
  EXPECT_EQ(big.Code(), 2) << "answered by the rules: the key is unknown";

  // Past the limit: 413, and the same server goes on answering.
  Reply over = PostForm("user.php", {{"q", std::string(300 * 1024, 'b')}});
  EXPECT_EQ(over.status, 413);
  EXPECT_EQ(Send("user.php", "playinfo", {User()}).Retcd(), 0);
}

TEST_F(Frame, TwoHundredTricklingClientsAreClosedWhileANormalClientIsAnswered) {
  std::signal(SIGPIPE, SIG_IGN);  // a write to a connection the server closed is an error here
  ASSERT_EQ(GuestSignIn().Retcd(), 0);
  constexpr int kSlow = 200;
  std::vector<int> slow;
  for (int i = 0; i < kSlow; ++i) {
    const int fd = Connect();
    ASSERT_GE(fd, 0) << i;
    slow.push_back(fd);
  }
  // A few clients finish the handshake and then trickle a request head.
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  ASSERT_NE(ctx, nullptr);
  ASSERT_EQ(SSL_CTX_load_verify_locations(ctx, server_->CertificatePath().c_str(), nullptr), 1);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  std::vector<std::pair<int, SSL*>> heads;
  for (int i = 0; i < 4; ++i) {
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    ASSERT_EQ(SSL_connect(ssl), 1) << "the handshake of a client that does not trickle goes through";
    heads.emplace_back(fd, ssl);
  }

  // One thread trickles: a byte a second on every connection still open, until the server has
  // closed them all (or a minute has gone, which fails the test).
  std::atomic<int> open{kSlow + 4};
  std::thread trickle([&] {
    const std::string head = "POST /user.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n";
    std::vector<bool> closed(kSlow + 4, false);
    for (int tick = 0; tick < 60 && open.load() > 0; ++tick) {
      for (int i = 0; i < kSlow + 4; ++i) {
        if (closed[i]) continue;
        bool gone = false;
        if (i < kSlow) {
          const char byte = 0x16;  // the first byte of a TLS record, then nothing more of it
          gone = ::send(slow[i], &byte, 1, MSG_NOSIGNAL) < 0;
          char sink[64];
          pollfd p{slow[i], POLLIN, 0};
          if (!gone && ::poll(&p, 1, 0) > 0) gone = ::recv(slow[i], sink, sizeof sink, MSG_DONTWAIT) <= 0;
        } else {
          SSL* ssl = heads[i - kSlow].second;
          const char byte = head[static_cast<size_t>(tick) % head.size()];
          gone = SSL_write(ssl, &byte, 1) <= 0;
          pollfd p{heads[i - kSlow].first, POLLIN, 0};
          char sink[64];
          if (!gone && ::poll(&p, 1, 0) > 0) gone = SSL_read(ssl, sink, sizeof sink) <= 0;
        }
        if (gone) {
          closed[i] = true;
          --open;
        }
      }
      std::this_thread::sleep_for(std::chrono::seconds(1));  // the trickle's own pace
    }
  });

  // Meanwhile every normal request is answered within its time-out.
  for (int i = 0; i < 20; ++i) {
    Reply r = Send("user.php", "playinfo", {User()}, 10000);
    ASSERT_EQ(r.status, 200) << "request " << i;
    EXPECT_EQ(r.Retcd(), 0);
  }
  trickle.join();
  EXPECT_EQ(open.load(), 0) << "every trickling client was closed by the server";
  EXPECT_GE(server_->DeadlineClosures(), kSlow + 4);
  for (int fd : slow) ::close(fd);
  for (auto& [fd, ssl] : heads) {
    SSL_free(ssl);
    ::close(fd);
  }
  SSL_CTX_free(ctx);
}

}  // namespace

TEST_F(Frame, AStartReturnsOnceTheServerAcceptsAndAStopRightAfterItAlwaysEnds) {
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    RestartServer();
    ASSERT_FALSE(HasFatalFailure());
    const int fd = Connect();
    EXPECT_GE(fd, 0) << "taken as soon as Start returned";
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(Send("user.php", "conf", nlohmann::json::array()).status, 200);
  // Stopped right after its start, before any request: the stop is never lost.
  for (int run = 0; run < 20; ++run) {
    std::string error;
    auto server = bunker_server::GameServer::Create(Options(), &error);
    ASSERT_NE(server, nullptr) << error;
    ASSERT_TRUE(server->Start());
    server->Stop();
  }
}
