// SPDX-License-Identifier: MIT
// Reads the game's picture files together. Files are opened strictly in their order, one at a
// time, and each is admitted to decode only once its memory fits the budget; decoding goes on
// outside that turn. A refusal closes the turns after its file, so every file before the first
// refused one is read and none after it is opened once the refusal is known.
#include "pictures/pictureset.h"

#include "pictures/decodedpicture.h"
#include "pictures/picturefile.h"
#include "pictures/picturelimits.h"
#include "pictures/picturereader.h"

#include <QThread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// What the rest of the start-up holds at its peak, with room for the allocator's own: the
// window's whole resident memory is about 30 MB.
constexpr qint64 startUpBeside = 48 * megabyte;
constexpr qint64 startUpLimit = 400 * megabyte;
// Beside the budget, room for what the threads keep of the memory their files freed. A thread
// keeps it when its file was charged no more than its share of this room, and its next file
// reuses it: handed back after every file, each of a set of photos charged a few MB was read into
// pages made afresh, and on two cores the set took twice the processor time of its decoding.
constexpr qint64 keptFreedRoom = 32 * megabyte;
constexpr qint64 defaultBudget =
    startUpLimit - startUpBeside - PictureLimits::maximumFileSize - keptFreedRoom;

// The most one file can be charged: its bytes, and a decoder's limit with libjpeg's allowance.
constexpr qint64 largestCharge =
    PictureLimits::maximumFileSize + (PictureLimits::maximumDecodeMegabytes + 16) * megabyte;
static_assert(largestCharge <= defaultBudget, "a file alone must fit the budget");

// The C library keeps what a thread frees for its next allocations, in that thread's own
// arena: with many threads, many whole decoders' worth of freed memory would stay resident
// beside the ones the budget counts. It is handed back before the file's charge is, unless the
// thread may keep it (keptFreedRoom), and once every file is read.
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

class Reading
{
public:
    Reading(const QStringList &fileNames, const PictureRequest &request,
            const PictureSet::Options &options)
        : m_fileNames(fileNames)
        , m_request(request)
        , m_options(options)
        , m_pictures(size_t(fileNames.size()))
        , m_end(int(fileNames.size()))
    {}

    PictureSet::Result run()
    {
        work();
        // The threads end once no file is left to open.
        m_threads.clear();
        if (m_parallel)
            giveBackFreedMemory();
        PictureSet::Result result;
        result.filesOpened = m_filesOpened;
        result.filesDecoded = m_filesDecoded;
        for (int i = 0; i < m_end; ++i) {
            const DecodedPicture &picture = m_pictures[size_t(i)];
            if (!picture.problem.isNone()) {
                result.refused = i;
                result.problem = picture.problem;
                result.images.clear();
                return result;
            }
            result.images.append(picture.image);
        }
        return result;
    }

private:
    void work()
    {
        for (;;) {
            std::unique_lock turn(m_turn);
            const int index = m_next;
            if (index >= m_end.load())
                return;
            ++m_next;
            PictureFile::Contents contents = PictureFile::read(m_fileNames[index]);
            ++m_filesOpened;
            if (!contents.problem.isNone()) {
                settle(index, refused(contents.problem), 0, false);
                continue;
            }
            if (!m_parallel && contents.bytes.size() >= m_options.parallelFrom)
                startThreads(index);
            // One file at a time needs no account: the reader's limits hold it.
            qint64 charge = 0;
            if (m_parallel) {
                charge =
                    contents.bytes.size() + PictureReader::memoryCost(contents.bytes, m_request);
                if (!admit(index, charge))
                    return;
            }
            turn.unlock();
            DecodedPicture picture = PictureReader::decode(contents.bytes, m_request);
            contents.bytes = QByteArray();
            if (m_parallel && charge > keptFreedRoom / m_options.threads)
                giveBackFreedMemory();
            settle(index, std::move(picture), charge, true);
        }
    }

    void startThreads(int index)
    {
        m_parallel = true;
        const int wanted = std::min(m_options.threads, int(m_fileNames.size()) - index);
        for (int i = 1; i < wanted; ++i)
            m_threads.emplace_back([this] { work(); });
    }

    // Waits until the file's charge fits beside what the files decoding hold; false when a file
    // before it was refused meanwhile, so that it is not needed.
    bool admit(int index, qint64 charge)
    {
        std::unique_lock lock(m_budget);
        m_changed.wait(lock, [&] {
            return index >= m_end.load() || m_held == 0 || m_held + charge <= m_options.budget;
        });
        if (index >= m_end.load())
            return false;
        m_held += charge;
        return true;
    }

    void settle(int index, DecodedPicture picture, qint64 charge, bool decoded)
    {
        {
            const std::lock_guard lock(m_budget);
            m_held -= charge;
            if (decoded)
                ++m_filesDecoded;
            if (!picture.problem.isNone() && index < m_end.load())
                m_end.store(index + 1);
            m_pictures[size_t(index)] = std::move(picture);
        }
        m_changed.notify_all();
    }

    const QStringList &m_fileNames;
    const PictureRequest &m_request;
    const PictureSet::Options m_options;

    std::vector<DecodedPicture> m_pictures;
    // The files from this one on are not needed: a file before it was refused.
    std::atomic<int> m_end;

    // Held by the one thread whose turn it is to open the next file.
    std::mutex m_turn;
    int m_next = 0;
    int m_filesOpened = 0;
    bool m_parallel = false;

    std::mutex m_budget;
    std::condition_variable m_changed;
    qint64 m_held = 0;
    int m_filesDecoded = 0;

    // Started during the main thread's turn, while it is the only thread; joined when cleared.
    std::vector<std::jthread> m_threads;
};

} // namespace

PictureSet::Options PictureSet::defaults()
{
    return {std::min(QThread::idealThreadCount(), 16), 64 * 1024, defaultBudget};
}

PictureSet::Result PictureSet::read(const QStringList &fileNames, const PictureRequest &request,
                                    const Options &options)
{
    return Reading(fileNames, request, options).run();
}
