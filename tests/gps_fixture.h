// GPS session blocks run through EINPAR and GPSSES alone, for the tests
// of the session input, the observation equations and the misclosures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gps/sessions.h"
#include "input_fixture.h"
#include "io/fields.h"
#include "lsq_reference.h"

namespace kamir::test {

// Session header: IANZ I4, model I4, SIGSES F10.6, FAKLOK F10.6.
inline std::string session_header(int ianz, int model, const std::string& sigses10 = "",
                                  const std::string& faklok10 = "")
{
    return io::fmt_i(4, ianz) + io::fmt_i(4, model) + io::fit(sigses10, 10) + io::fit(faklok10, 10) + "\n";
}

// GPS point record: name A11, 1X, height F15.4, sigma F10.6, flag A5.
inline std::string gps_point(const std::string& name, const std::string& height15,
                             const std::string& sigma10 = "", const std::string& flag = "")
{
    return io::fit(name, 11) + " " + io::fit(height15, 15) + io::fit(sigma10, 10) + flag + "\n";
}

// A free network of points with code 0 (all become datum points, the
// order stays) and the GPS line "ISESS IANSATZ ITEST GLOBFAK".
inline std::string gps_control(int ifall, const std::vector<std::pair<std::string, std::string>>& points,
                               const std::string& line7, const std::string& sessions)
{
    std::string text = card_text(std::to_string(ifall), std::to_string(points.size()) + " 0 0.05 0.9",
                                 "0 0 0 0 0 0 0", line7);
    for (const auto& [name, h] : points) text += point_record(name, h, "0");
    return text + sessions;
}

class GpsRun : public InputRun {
public:
    explicit GpsRun(const std::string& control, ScanCounts counts = {8, 1, 3, 6}) : InputRun(control, counts)
    {
        rs.control_name = control_path;
    }

    // A file beside the control file.
    void write_beside(const std::string& name, const std::string& content) const
    {
        std::ofstream(std::filesystem::path(control_path).parent_path() / name, std::ios::binary) << content;
    }

    // Planimetric coordinates (reduced, km) of the named points; they are
    // the coordinate list as well.
    void coordinates(const std::vector<std::tuple<std::string, double, double>>& list)
    {
        ASSERT_TRUE(allocate_group_b(w, static_cast<std::int64_t>(list.size()) + 1, 1ULL << 30));
        int e = 0;
        for (const auto& [name, re, ho] : list) {
            ++e;
            w.koo.name[static_cast<std::size_t>(e)] = io::fit(name, 11);
            const std::size_t i = static_cast<std::size_t>(index(name));
            w.pts.RE[i] = re;
            w.pts.HO[i] = ho;
            w.pts.IKOO[i] = e;
        }
        rs.net.area.NKOO = e;
    }

    void gpsses() { GPSSES(ch, rs, w.pts, w.koo, w.gps, w.ses, w.ne); }

    // The report as records: the blank carriage control in front of every
    // printed line again, so that lines compare with their layouts.
    std::vector<std::string> records()
    {
        std::vector<std::string> out;
        for (const std::string& line : report()) out.push_back(" " + line);
        return out;
    }

    int index(const std::string& name) const
    {
        for (int i = 1; i <= rs.net.card.IHOEH; ++i)
            if (this->name(i) == io::fit(name, 11)) return i;
        ADD_FAILURE() << "no point " << name;
        return 0;
    }

    // Stored weight matrix of session s as rows.
    std::vector<std::vector<double>> weights(int s, int m)
    {
        std::vector<std::vector<double>> p(static_cast<std::size_t>(m), std::vector<double>(static_cast<std::size_t>(m)));
        for (int a = 1; a <= m; ++a)
            for (int b = 1; b <= m; ++b)
                p[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] = w.gps.session(s).P(a, b);
        return p;
    }
};

using Rows = std::vector<std::vector<double>>;

inline void expect_matrix(const Rows& got, const Rows& want, double rel)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        for (std::size_t j = 0; j < want.size(); ++j)
            EXPECT_NEAR(got[i][j], want[i][j], rel * (1.0 + std::fabs(want[i][j]))) << "(" << i + 1 << "," << j + 1 << ")";
}

}  // namespace kamir::test
