/*
 * Writes the fixed legends that explain the columns of the levelling output, one for network
 * planning and one for the adjustment, and the four summary lines of a group's accuracy. The
 * legend texts contain umlauts and ß, so every legend line passes through io::cp437 before it is
 * written. Blocks within a legend are separated by a line of blanks or by an empty line, and each
 * legend ends with several empty lines.
 */
#include "reports/testlegends.h"

#include <initializer_list>
#include <string>

#include "io/cp437.h"
#include "io/fields.h"

namespace kamir {

namespace {

void put_lines(Report& rep, std::initializer_list<const char*> lines)
{
    // Every line goes through io::cp437, so the literals can be written with their non-ASCII
    // letters as they are.
    for (const char* line : lines) rep.put(io::cp437(line));
}

void put_empty(Report& rep, int n)
{
    for (int k = 0; k < n; ++k) rep.empty();
}

}  // namespace

void NIVLGP(Report& rep)
{
    // Between the blocks of the planning legend a line of 33 blanks is written, rather than the
    // empty line used in the adjustment legend.
    const std::string gap(33, ' ');
    put_lines(rep, {
                       " NIVELLEMENT - AUSGABEN IM NETZPLANUNGSFALL",
                       " ==========================================",
                       " GENAU = Eingeführte Genauigkeit",
                       " EV    = Redundanz der Beobachtung",
                   });
    rep.put(gap);
    put_lines(rep, {
                       " BEMESSUNG DER INNEREN ZUVERLÄSSIGKEIT bei der NETZPLANUNG ",
                       " =========================================================",
                       " GRZW  = Grober Fehler, der beim Test mit Normierter Verbesserung",
                       "         bei ALPHA% Irrtumswahrscheinlichkeit mit der Wahrschein-",
                       "         lichkeit von BETA % aufzudecken sein wird.",
                   });
    rep.put(gap);
    put_lines(rep, {
                       " BEMESSUNG DER ÄUSSEREN ZUVERLÄSSIGKEIT bei der NETZPLANUNG ",
                       "==========================================================",
                       " EP    = Verfälschung der lokalen Relativlage bei Nichtaufdeckung",
                       "         von GRZW ",
                       " EFX   = Verfälschung beliebiger Funktionen der Höhen im Netz",
                       "         als Vielfaches von deren Standardabweichung",
                       "         infolge eines nichtaufgedeckten Fehlers der Größe GRZW",
                       " EFX*SP= Maximale Verfälschung der Punktlage im Netz infolge GRZW",
                   });
    // Five empty lines end the planning legend; the adjustment legend ends with four.
    put_empty(rep, 5);
}

void NIVLGA(Report& rep)
{
    put_lines(rep, {
                       " NIVELLEMENT - AUSGLEICHUNGSFALL",
                       " ===============================",
                       " EV    = Redundanzanteil der Nivellementbeobachtung",
                       " TPRIO = Normierte Verbesserung, prüft Beobachtung nach Maßgabe",
                       "         der eingeführten Beobachtungsgenauigkeit",
                       " TPOST = t-Test, prüft Beobachtung mit geschätzter Genauigkeit",
                       " GF    = Geschätzter Grober Fehler. Wird ausgegeben im Fall der",
                       "         Verwerfung einer Beobachtung wegen Überschreitens",
                       "         der Testgrößen TPRIO und/oder TPOST ",
                   });
    // The two blocks of the adjustment legend are separated by a single empty line.
    rep.empty();
    put_lines(rep, {
                       " BEMESSUNG DER AUSWIRKUNG EINES SIGNIFIKANTEN GROBEN FEHLERS GF",
                       " ==============================================================",
                       " EP    = Verfälschung der lokalen Relativlage infolge GF",
                       " EFX   = Verfälschung beliebiger Funktionen der Höhen im Netz",
                       "         infolge GF, bezogen auf die Standardabweichung       ",
                       "         der betrachteten beliebigen Funktion",
                       " EFX*SP= Maximale Verfälschung der Punktlage im Netz infolge GF",
                   });
    put_empty(rep, 4);
}

// Writes four labelled values at the given indent, each in a 12-character field: the sum of
// redundancy shares with 3 decimals, the omega share with 9, the a-posteriori variance with 5 and
// the accuracy factor with 2.
void write_group_values(Report& rep, int indent, const GroupAccuracy& g)
{
    rep.put(io::Rec(io::blanks(indent)) << "TEILREDUNDANZSUMME   : " << io::F(12, 3, g.share.RED));
    rep.put(io::Rec(io::blanks(indent)) << "OMEGA-ANTEIL         : " << io::F(12, 9, g.share.OMEGA));
    rep.put(io::Rec(io::blanks(indent)) << "A-POSTERIORI VARIANZ : " << io::F(12, 5, g.sigma));
    rep.put(io::Rec(io::blanks(indent)) << "GENAUIGKEITS-FAKTOR  : " << io::F(12, 2, g.factor));
}

}  // namespace kamir
