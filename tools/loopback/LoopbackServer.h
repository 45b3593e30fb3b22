#pragma once
// A scripted game server on 127.0.0.1 for tests and the README's run command: frames and logs every
// packet, sends what its script says, answers nothing on its own, sends keep-alive probes when asked.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class LoopbackServer {
public:
    struct Frame {
        uint16_t type = 0;
        std::vector<uint8_t> payload;   // the type included
    };

    LoopbackServer() = default;
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool Listen(uint16_t port = 0);          // 0 picks a free port
    uint16_t Port() const { return m_port; }
    // Takes the next connection, closing the one before: the client reconnects after every switch.
    bool Accept(int timeoutMs);
    bool HasClient() const { return m_client >= 0 && !m_clientClosed; }
    bool SendPayload(const std::vector<uint8_t>& payload);   // framed
    bool SendRaw(const std::vector<uint8_t>& bytes);
    bool SendProbe();
    // Sends `unit` over and over, reading nothing, until `bytes` are sent (0: no limit), `ms` have
    // passed (0: no limit) or the client has gone. The bytes sent.
    size_t Flood(const std::vector<uint8_t>& unit, size_t bytes, int ms);
    // Reads until one whole frame arrived; false on time-out or when the client closed.
    bool ReadFrame(Frame& out, int timeoutMs);
    bool ClientClosed() const { return m_clientClosed; }
    void CloseClient();
    void Stop();

    // Runs a script: one command a line, '#' comments. Commands:
    //   accept [ms] | send HEX.. | raw HEX.. | probe | expect TYPE [ms] | wait MS | keepalive MS |
    //   close | serve [ms] | flood BYTES MS HEX..
    // TYPE and HEX are hexadecimal; `expect` skips and logs other frames; `serve` logs frames until
    // the client closes (or the time is up); `flood` is Flood (0 for no limit), the bytes raw.
    bool RunScript(const std::string& script, std::string* error);

    void SetLog(std::function<void(const std::string&)> log) { m_log = std::move(log); }
    void SetKeepAlive(uint32_t ms) { m_keepAliveMs = ms; }
    const std::vector<Frame>& Received() const { return m_received; }

    static std::vector<uint8_t> ParseHex(const std::string& text, bool* ok);
    static std::string ToHex(const uint8_t* bytes, size_t n);

private:
    bool Fill(int timeoutMs);
    bool CutFrame(Frame& out);
    void Log(const std::string& line);
    void ProbeIfDue();

    int m_listener = -1;
    int m_client = -1;
    uint16_t m_port = 0;
    bool m_clientClosed = false;
    std::vector<uint8_t> m_in;
    std::vector<Frame> m_received;
    std::function<void(const std::string&)> m_log;
    uint32_t m_keepAliveMs = 0;
    uint64_t m_lastProbeMs = 0;
};
