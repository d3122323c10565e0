// The draw generator's makers and the template reader.

#include "model/draws/draw_generator.h"

#include "model/base/utils.h"
#include "model/draws/draw_structure.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <utility>

using namespace DrawPlanning;

namespace {

// One cell of a ready-made draw, with its fields in the argument order of Append so that a table
// can be copied cell by cell. A cell number is row x 1000 + position; row 1 holds the final places
// and higher rows are earlier rounds.
struct TCellRow {
    // Source1 and Source2 are the two cells whose match fills this one; WinnerTo and LoserTo are
    // where its occupant goes after its own next match; 0 means no cell. In the 16-line table
    // {3001, 4001, 4002, 2001, 3006} is filled from 4001 against 4002, and its occupant moves to
    // 2001 after a win or 3006 after a loss. A source does not say whether the winner or the loser
    // arrives: that follows from the source cell's own WinnerTo and LoserTo.
    int Planning, Source1, Source2, WinnerTo, LoserTo;
};

// Continuous draw of 16 lines: every place decided.
const TCellRow Continuous16[] = {
    {1001, 2001, 2002, 0, 0},       {1002, 2001, 2002, 0, 0},       {2001, 3001, 3002, 1001, 1002},
    {2002, 3003, 3004, 1001, 1002}, {3001, 4001, 4002, 2001, 3006}, {3002, 4003, 4004, 2001, 3006},
    {3003, 4005, 4006, 2002, 3008}, {3004, 4007, 4008, 2002, 3008}, {4001, 5001, 5002, 3001, 5024},
    {4002, 5003, 5004, 3001, 5024}, {4003, 5005, 5006, 3002, 5022}, {4004, 5007, 5008, 3002, 5022},
    {4005, 5009, 5010, 3003, 5020}, {4006, 5011, 5012, 3003, 5020}, {4007, 5013, 5014, 3004, 5018},
    {4008, 5015, 5016, 3004, 5018}, {5001, 0, 0, 4001, 6017},       {5002, 0, 0, 4001, 6017},
    {5003, 0, 0, 4002, 6018},       {5004, 0, 0, 4002, 6018},       {5005, 0, 0, 4003, 6019},
    {5006, 0, 0, 4003, 6019},       {5007, 0, 0, 4004, 6020},       {5008, 0, 0, 4004, 6020},
    {5009, 0, 0, 4005, 6021},       {5010, 0, 0, 4005, 6021},       {5011, 0, 0, 4006, 6022},
    {5012, 0, 0, 4006, 6022},       {5013, 0, 0, 4007, 6023},       {5014, 0, 0, 4007, 6023},
    {5015, 0, 0, 4008, 6024},       {5016, 0, 0, 4008, 6024},       {6017, 5001, 5002, 5017, 3013},
    {6018, 5003, 5004, 5017, 3013}, {6019, 5005, 5006, 5019, 3014}, {6020, 5007, 5008, 5019, 3014},
    {6021, 5009, 5010, 5021, 3015}, {6022, 5011, 5012, 5021, 3015}, {6023, 5013, 5014, 5023, 3016},
    {6024, 5015, 5016, 5023, 3016}, {5017, 6017, 6018, 4009, 3009}, {5018, 4007, 4008, 4009, 3009},
    {5019, 6019, 6020, 4010, 3010}, {5020, 4005, 4006, 4010, 3010}, {5021, 6021, 6022, 4011, 3011},
    {5022, 4003, 4004, 4011, 3011}, {5023, 6023, 6024, 4012, 3012}, {5024, 4001, 4002, 4012, 3012},
    {4009, 5017, 5018, 3005, 2007}, {4010, 5019, 5020, 3005, 2007}, {4011, 5021, 5022, 3007, 2008},
    {4012, 5023, 5024, 3007, 2008}, {3005, 4009, 4010, 2003, 2005}, {3006, 3001, 3002, 2003, 2005},
    {3007, 4011, 4012, 2004, 2006}, {3008, 3003, 3004, 2004, 2006}, {2003, 3005, 3006, 1003, 1004},
    {2004, 3007, 3008, 1003, 1004}, {1003, 2003, 2004, 0, 0},       {1004, 2003, 2004, 0, 0},
    {2005, 3005, 3006, 1005, 1006}, {2006, 3007, 3008, 1005, 1006}, {2007, 4009, 4010, 1007, 1008},
    {2008, 4011, 4012, 1007, 1008}, {1005, 2005, 2006, 0, 0},       {1006, 2005, 2006, 0, 0},
    {1007, 2007, 2008, 0, 0},       {1008, 2007, 2008, 0, 0},       {3009, 5017, 5018, 2009, 2011},
    {3010, 5019, 5020, 2009, 2011}, {3011, 5021, 5022, 2010, 2012}, {3012, 5023, 5024, 2010, 2012},
    {2009, 3009, 3010, 1009, 1010}, {2010, 3011, 3012, 1009, 1010}, {2011, 3009, 3010, 1011, 1012},
    {2012, 3011, 3012, 1011, 1012}, {1009, 2009, 2010, 0, 0},       {1010, 2009, 2010, 0, 0},
    {1011, 2011, 2012, 0, 0},       {1012, 2011, 2012, 0, 0},       {3013, 6017, 6018, 2013, 2015},
    {3014, 6019, 6020, 2013, 2015}, {3015, 6021, 6022, 2014, 2016}, {3016, 6023, 6024, 2014, 2016},
    {2013, 3013, 3014, 1013, 1014}, {2014, 3015, 3016, 1013, 1014}, {2015, 3013, 3014, 1015, 1016},
    {2016, 3015, 3016, 1015, 1016}, {1013, 2013, 2014, 0, 0},       {1014, 2013, 2014, 0, 0},
    {1015, 2015, 2016, 0, 0},       {1016, 2015, 2016, 0, 0},
};

// Continuous draw of 32 lines, on the 16-line table's pattern: the main
// knock-out decides places 1 and 2; the losers of every main round are fed
// into one consolation for place 3 (first-round losers first, each later
// round's losers in reverse order, so that neighbours do not meet again);
// the losers of its rounds play off the places below: 5-6 and 7-8 in one
// match, 9-12 and 13-16 in four lines, 17-24 and 25-32 in eight lines with
// every place played off.
const TCellRow Continuous32[] = {
    {1001, 2001, 2002, 0, 0},       {1002, 2001, 2002, 0, 0},       {2001, 3001, 3002, 1001, 1002},
    {2002, 3003, 3004, 1001, 1002}, {3001, 4001, 4002, 2001, 3008}, {3002, 4003, 4004, 2001, 3008},
    {3003, 4005, 4006, 2002, 3006}, {3004, 4007, 4008, 2002, 3006}, {4001, 5001, 5002, 3001, 5024},
    {4002, 5003, 5004, 3001, 5024}, {4003, 5005, 5006, 3002, 5022}, {4004, 5007, 5008, 3002, 5022},
    {4005, 5009, 5010, 3003, 5020}, {4006, 5011, 5012, 3003, 5020}, {4007, 5013, 5014, 3004, 5018},
    {4008, 5015, 5016, 3004, 5018}, {5001, 6001, 6002, 4001, 7048}, {5002, 6003, 6004, 4001, 7048},
    {5003, 6005, 6006, 4002, 7046}, {5004, 6007, 6008, 4002, 7046}, {5005, 6009, 6010, 4003, 7044},
    {5006, 6011, 6012, 4003, 7044}, {5007, 6013, 6014, 4004, 7042}, {5008, 6015, 6016, 4004, 7042},
    {5009, 6017, 6018, 4005, 7040}, {5010, 6019, 6020, 4005, 7040}, {5011, 6021, 6022, 4006, 7038},
    {5012, 6023, 6024, 4006, 7038}, {5013, 6025, 6026, 4007, 7036}, {5014, 6027, 6028, 4007, 7036},
    {5015, 6029, 6030, 4008, 7034}, {5016, 6031, 6032, 4008, 7034}, {6001, 0, 0, 5001, 8033},
    {6002, 0, 0, 5001, 8033},       {6003, 0, 0, 5002, 8034},       {6004, 0, 0, 5002, 8034},
    {6005, 0, 0, 5003, 8035},       {6006, 0, 0, 5003, 8035},       {6007, 0, 0, 5004, 8036},
    {6008, 0, 0, 5004, 8036},       {6009, 0, 0, 5005, 8037},       {6010, 0, 0, 5005, 8037},
    {6011, 0, 0, 5006, 8038},       {6012, 0, 0, 5006, 8038},       {6013, 0, 0, 5007, 8039},
    {6014, 0, 0, 5007, 8039},       {6015, 0, 0, 5008, 8040},       {6016, 0, 0, 5008, 8040},
    {6017, 0, 0, 5009, 8041},       {6018, 0, 0, 5009, 8041},       {6019, 0, 0, 5010, 8042},
    {6020, 0, 0, 5010, 8042},       {6021, 0, 0, 5011, 8043},       {6022, 0, 0, 5011, 8043},
    {6023, 0, 0, 5012, 8044},       {6024, 0, 0, 5012, 8044},       {6025, 0, 0, 5013, 8045},
    {6026, 0, 0, 5013, 8045},       {6027, 0, 0, 5014, 8046},       {6028, 0, 0, 5014, 8046},
    {6029, 0, 0, 5015, 8047},       {6030, 0, 0, 5015, 8047},       {6031, 0, 0, 5016, 8048},
    {6032, 0, 0, 5016, 8048},       {8033, 6001, 6002, 7033, 4025}, {8034, 6003, 6004, 7033, 4025},
    {8035, 6005, 6006, 7035, 4026}, {8036, 6007, 6008, 7035, 4026}, {8037, 6009, 6010, 7037, 4027},
    {8038, 6011, 6012, 7037, 4027}, {8039, 6013, 6014, 7039, 4028}, {8040, 6015, 6016, 7039, 4028},
    {8041, 6017, 6018, 7041, 4029}, {8042, 6019, 6020, 7041, 4029}, {8043, 6021, 6022, 7043, 4030},
    {8044, 6023, 6024, 7043, 4030}, {8045, 6025, 6026, 7045, 4031}, {8046, 6027, 6028, 7045, 4031},
    {8047, 6029, 6030, 7047, 4032}, {8048, 6031, 6032, 7047, 4032}, {7033, 8033, 8034, 6033, 4017},
    {7034, 5015, 5016, 6033, 4017}, {7035, 8035, 8036, 6034, 4018}, {7036, 5013, 5014, 6034, 4018},
    {7037, 8037, 8038, 6035, 4019}, {7038, 5011, 5012, 6035, 4019}, {7039, 8039, 8040, 6036, 4020},
    {7040, 5009, 5010, 6036, 4020}, {7041, 8041, 8042, 6037, 4021}, {7042, 5007, 5008, 6037, 4021},
    {7043, 8043, 8044, 6038, 4022}, {7044, 5005, 5006, 6038, 4022}, {7045, 8045, 8046, 6039, 4023},
    {7046, 5003, 5004, 6039, 4023}, {7047, 8047, 8048, 6040, 4024}, {7048, 5001, 5002, 6040, 4024},
    {6033, 7033, 7034, 5017, 3013}, {6034, 7035, 7036, 5017, 3013}, {6035, 7037, 7038, 5019, 3014},
    {6036, 7039, 7040, 5019, 3014}, {6037, 7041, 7042, 5021, 3015}, {6038, 7043, 7044, 5021, 3015},
    {6039, 7045, 7046, 5023, 3016}, {6040, 7047, 7048, 5023, 3016}, {5017, 6033, 6034, 4009, 3009},
    {5018, 4007, 4008, 4009, 3009}, {5019, 6035, 6036, 4010, 3010}, {5020, 4005, 4006, 4010, 3010},
    {5021, 6037, 6038, 4011, 3011}, {5022, 4003, 4004, 4011, 3011}, {5023, 6039, 6040, 4012, 3012},
    {5024, 4001, 4002, 4012, 3012}, {4009, 5017, 5018, 3005, 2007}, {4010, 5019, 5020, 3005, 2007},
    {4011, 5021, 5022, 3007, 2008}, {4012, 5023, 5024, 3007, 2008}, {3005, 4009, 4010, 2003, 2005},
    {3006, 3003, 3004, 2003, 2005}, {3007, 4011, 4012, 2004, 2006}, {3008, 3001, 3002, 2004, 2006},
    {2003, 3005, 3006, 1003, 1004}, {2004, 3007, 3008, 1003, 1004}, {1003, 2003, 2004, 0, 0},
    {1004, 2003, 2004, 0, 0},       {2005, 3005, 3006, 1005, 1006}, {2006, 3007, 3008, 1005, 1006},
    {2007, 4009, 4010, 1007, 1008}, {2008, 4011, 4012, 1007, 1008}, {1005, 2005, 2006, 0, 0},
    {1006, 2005, 2006, 0, 0},       {1007, 2007, 2008, 0, 0},       {1008, 2007, 2008, 0, 0},
    {3009, 5017, 5018, 2009, 2011}, {3010, 5019, 5020, 2009, 2011}, {3011, 5021, 5022, 2010, 2012},
    {3012, 5023, 5024, 2010, 2012}, {2009, 3009, 3010, 1009, 1010}, {2010, 3011, 3012, 1009, 1010},
    {2011, 3009, 3010, 1011, 1012}, {2012, 3011, 3012, 1011, 1012}, {1009, 2009, 2010, 0, 0},
    {1010, 2009, 2010, 0, 0},       {1011, 2011, 2012, 0, 0},       {1012, 2011, 2012, 0, 0},
    {3013, 6033, 6034, 2013, 2015}, {3014, 6035, 6036, 2013, 2015}, {3015, 6037, 6038, 2014, 2016},
    {3016, 6039, 6040, 2014, 2016}, {2013, 3013, 3014, 1013, 1014}, {2014, 3015, 3016, 1013, 1014},
    {2015, 3013, 3014, 1015, 1016}, {2016, 3015, 3016, 1015, 1016}, {1013, 2013, 2014, 0, 0},
    {1014, 2013, 2014, 0, 0},       {1015, 2015, 2016, 0, 0},       {1016, 2015, 2016, 0, 0},
    {4017, 7033, 7034, 3017, 3021}, {4018, 7035, 7036, 3017, 3021}, {4019, 7037, 7038, 3018, 3022},
    {4020, 7039, 7040, 3018, 3022}, {4021, 7041, 7042, 3019, 3023}, {4022, 7043, 7044, 3019, 3023},
    {4023, 7045, 7046, 3020, 3024}, {4024, 7047, 7048, 3020, 3024}, {3017, 4017, 4018, 2017, 2019},
    {3018, 4019, 4020, 2017, 2019}, {3019, 4021, 4022, 2018, 2020}, {3020, 4023, 4024, 2018, 2020},
    {3021, 4017, 4018, 2021, 2023}, {3022, 4019, 4020, 2021, 2023}, {3023, 4021, 4022, 2022, 2024},
    {3024, 4023, 4024, 2022, 2024}, {2017, 3017, 3018, 1017, 1018}, {2018, 3019, 3020, 1017, 1018},
    {2019, 3017, 3018, 1019, 1020}, {2020, 3019, 3020, 1019, 1020}, {2021, 3021, 3022, 1021, 1022},
    {2022, 3023, 3024, 1021, 1022}, {2023, 3021, 3022, 1023, 1024}, {2024, 3023, 3024, 1023, 1024},
    {1017, 2017, 2018, 0, 0},       {1018, 2017, 2018, 0, 0},       {1019, 2019, 2020, 0, 0},
    {1020, 2019, 2020, 0, 0},       {1021, 2021, 2022, 0, 0},       {1022, 2021, 2022, 0, 0},
    {1023, 2023, 2024, 0, 0},       {1024, 2023, 2024, 0, 0},       {4025, 8033, 8034, 3025, 3029},
    {4026, 8035, 8036, 3025, 3029}, {4027, 8037, 8038, 3026, 3030}, {4028, 8039, 8040, 3026, 3030},
    {4029, 8041, 8042, 3027, 3031}, {4030, 8043, 8044, 3027, 3031}, {4031, 8045, 8046, 3028, 3032},
    {4032, 8047, 8048, 3028, 3032}, {3025, 4025, 4026, 2025, 2027}, {3026, 4027, 4028, 2025, 2027},
    {3027, 4029, 4030, 2026, 2028}, {3028, 4031, 4032, 2026, 2028}, {3029, 4025, 4026, 2029, 2031},
    {3030, 4027, 4028, 2029, 2031}, {3031, 4029, 4030, 2030, 2032}, {3032, 4031, 4032, 2030, 2032},
    {2025, 3025, 3026, 1025, 1026}, {2026, 3027, 3028, 1025, 1026}, {2027, 3025, 3026, 1027, 1028},
    {2028, 3027, 3028, 1027, 1028}, {2029, 3029, 3030, 1029, 1030}, {2030, 3031, 3032, 1029, 1030},
    {2031, 3029, 3030, 1031, 1032}, {2032, 3031, 3032, 1031, 1032}, {1025, 2025, 2026, 0, 0},
    {1026, 2025, 2026, 0, 0},       {1027, 2027, 2028, 0, 0},       {1028, 2027, 2028, 0, 0},
    {1029, 2029, 2030, 0, 0},       {1030, 2029, 2030, 0, 0},       {1031, 2031, 2032, 0, 0},
    {1032, 2031, 2032, 0, 0},
};

// Unlike Continuous16, each deciding match has one top cell, for its winner: 1001, 1003 and so on
// to 1015. The cells of row 2 therefore have LoserTo 0, and the loser of 2001 against 2002 gets no
// cell of its own. Links are stored at both ends: 4001 and 4002 name 4016 as LoserTo, and 4016
// names them as sources, so an edit has to change both.
const TCellRow RankingSystem16_5[] = {
    {1001, 2001, 2002, 0, 0},       {2001, 3001, 3002, 1001, 0},    {2002, 3003, 3004, 1001, 0},
    {3001, 4001, 4002, 2001, 2003}, {3002, 4003, 4004, 2001, 2003}, {3003, 4005, 4006, 2002, 2004},
    {3004, 4007, 4008, 2002, 2004}, {4001, 5001, 5002, 3001, 4016}, {4002, 5003, 5004, 3001, 4016},
    {4003, 5005, 5006, 3002, 4014}, {4004, 5007, 5008, 3002, 4014}, {4005, 5009, 5010, 3003, 4012},
    {4006, 5011, 5012, 3003, 4012}, {4007, 5013, 5014, 3004, 4010}, {4008, 5015, 5016, 3004, 4010},
    {5001, 0, 0, 4001, 5017},       {5002, 0, 0, 4001, 5017},       {5003, 0, 0, 4002, 5018},
    {5004, 0, 0, 4002, 5018},       {5005, 0, 0, 4003, 5019},       {5006, 0, 0, 4003, 5019},
    {5007, 0, 0, 4004, 5020},       {5008, 0, 0, 4004, 5020},       {5009, 0, 0, 4005, 5021},
    {5010, 0, 0, 4005, 5021},       {5011, 0, 0, 4006, 5022},       {5012, 0, 0, 4006, 5022},
    {5013, 0, 0, 4007, 5023},       {5014, 0, 0, 4007, 5023},       {5015, 0, 0, 4008, 5024},
    {5016, 0, 0, 4008, 5024},       {2003, 3001, 3002, 1003, 0},    {2004, 3003, 3004, 1003, 0},
    {1003, 2003, 2004, 0, 0},       {5017, 5001, 5002, 4009, 3013}, {5018, 5003, 5004, 4009, 3013},
    {5019, 5005, 5006, 4011, 3014}, {5020, 5007, 5008, 4011, 3014}, {5021, 5009, 5010, 4013, 3015},
    {5022, 5011, 5012, 4013, 3015}, {5023, 5013, 5014, 4015, 3016}, {5024, 5015, 5016, 4015, 3016},
    {4009, 5017, 5018, 3005, 3009}, {4010, 4007, 4008, 3005, 3009}, {4011, 5019, 5020, 3006, 3010},
    {4012, 4005, 4006, 3006, 3010}, {4013, 5021, 5022, 3007, 3011}, {4014, 4003, 4004, 3007, 3011},
    {4015, 5023, 5024, 3008, 3012}, {4016, 4001, 4002, 3008, 3012}, {3005, 4009, 4010, 2005, 2007},
    {3006, 4011, 4012, 2005, 2007}, {3007, 4013, 4014, 2006, 2008}, {3008, 4015, 4016, 2006, 2008},
    {2005, 3005, 3006, 1005, 0},    {2006, 3007, 3008, 1005, 0},    {1005, 2005, 2006, 0, 0},
    {2007, 3005, 3006, 1007, 0},    {2008, 3007, 3008, 1007, 0},    {1007, 2007, 2008, 0, 0},
    {3009, 4009, 4010, 2009, 2011}, {3010, 4011, 4012, 2009, 2011}, {3011, 4013, 4014, 2010, 2012},
    {3012, 4015, 4016, 2010, 2012}, {2009, 3009, 3010, 1009, 0},    {2010, 3011, 3012, 1009, 0},
    {1009, 2009, 2010, 0, 0},       {2011, 3009, 3010, 1011, 0},    {2012, 3011, 3012, 1011, 0},
    {1011, 2011, 2012, 0, 0},       {3013, 5017, 5018, 2013, 2015}, {3014, 5019, 5020, 2013, 2015},
    {3015, 5021, 5022, 2014, 2016}, {3016, 5023, 5024, 2014, 2016}, {2013, 3013, 3014, 1013, 0},
    {2014, 3015, 3016, 1013, 0},    {1013, 2013, 2014, 0, 0},       {2015, 3013, 3014, 1015, 0},
    {2016, 3015, 3016, 1015, 0},    {1015, 2015, 2016, 0, 0},
};

// The cell at (row, position) of a block.
constexpr int At(int block, int row, int position)
{
    // The block is the hundreds of the row: block 1, row 2, position 3 is cell 102003. Main-draw
    // cells have no block, so consolation cells cannot collide with them.
    return Make(block, row, position);
}

// Position, one row nearer the final, that the winner from this position reaches: 1 and 2 give 1,
// 3 and 4 give 2. It is the inverse of the source pair 2p - 1 and 2p used by the makers.
int Parent(int position)
{
    // Positions count from 1; the added 1 makes the integer division round up, so an odd position
    // shares the target of the even one after it.
    return (position + 1) / 2;
}

// Shared bound of the makers. The sizes passed on after a division, such as aSize / 4, can be 0,
// and this turns them into a section that is simply not made.
bool SizeInRange(int aSize)
{
    return aSize >= 1 && aSize <= TDrawGenerator::MaxLines;
}

// Reverses each of `parts` equal parts of the order (nothing when a part
// would hold fewer than two).
void ReverseParts(std::vector<int> &order, int parts)
{
    // Integer division: when the size is not a multiple of the parts, the entries left over at the
    // end stay where they are. With 8 entries and 2 parts, 1..8 becomes 4 3 2 1 8 7 6 5.
    const int size = static_cast<int>(order.size()) / parts;
    // Reversing single entries changes nothing, so callers may ask for more parts than the order
    // can fill. For widths and parts that are powers of two, a part is then at least 2 long and
    // starts on a pair boundary, which keeps 2p - 1 and 2p neighbours.
    if (size < 2)
        return;
    for (int k = 0; k < parts; ++k)
        std::reverse(order.begin() + k * size, order.begin() + (k + 1) * size);
}

// The order 1..w before any reversal: index p - 1 holds position p. A width of 0 or less gives an
// empty order.
std::vector<int> Identity(int w)
{
    // The clamp has to come before the cast, since a negative width cast to size_t would ask for a
    // huge vector.
    std::vector<int> order(static_cast<size_t>(std::max(w, 0)));
    for (int p = 1; p <= w; ++p)
        order[static_cast<size_t>(p - 1)] = p;
    // Built afresh by the callers for each row, because the reversals work in place.
    return order;
}

// The two numbers, the smaller first.
std::pair<int, int> Ordered(int a, int b)
{
    // Needed since a reversed order yields its pairs backwards, such as 8 before 7, while the
    // sources are to be stored with the smaller cell first.
    return a <= b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// 1 + the number of doublings from 1 until reaching `size`.
int RowOfWidth(int size)
{
    // Rounds up for sizes between powers of two: 16 gives row 5, and 12 also gives 5, after the
    // steps 1, 2, 4 and 8. Sizes of 1 or less give row 1.
    int row = 1;
    // The counter is a long long so that doubling past a large int size does not overflow.
    for (long long x = 1; x < size && row < 32; x *= 2)
        ++row;
    return row;
}

} // namespace

// ---------------------------------------------------------------------------

TDBMatch::TDBMatch() : Code(NewGUIDText()) {}

// Adds a blank record through the plain Add, which gets its own Code from the constructor, and
// then fills in the five cell numbers. Neither duplicates nor the existence of the linked cells
// are checked, so cells may be added before the cells they point to.
TDBMatch *TDBMatches::Add(int planning, int source1, int source2, int winnerTo, int loserTo)
{
    TDBMatch *m = Add();
    m->Planning = planning;
    m->Source1 = source1;
    m->Source2 = source2;
    m->WinnerTo = winnerTo;
    m->LoserTo = loserTo;
    return m;
}

// Looks a cell up by its number; the compass and double elimination makers use it to link cells
// that already exist, and must cope with null when the cell was not made.
TDBMatch *TDBMatches::ItemByPlanning(int planning) const
{
    // 0 means "no link" in the source and target fields, so an empty link can be passed in and
    // yields null without a search.
    if (planning == 0)
        return nullptr;
    return FindIf([planning](const TDBMatch *m) { return m->Planning == planning; });
}

// ---------------------------------------------------------------------------

void TDrawGenerator::Append(int planning, int source1, int source2, int winnerTo, int loserTo)
{
    DBMatches.Add(planning, source1, source2, winnerTo, loserTo);
}

// Adds a plain knock-out tree to whatever is already there; clearing is left to the caller, which
// lets the compass maker stack several trees at different offsets. Size 8 gives rows 1 to 4 with
// 1, 2, 4 and 8 cells, and 2001 has the sources 3001 and 3002 and the target 1001.
void TDrawGenerator::AppendElimination(int aSize, int offset)
{
    if (!SizeInRange(aSize))
        return;
    // r0 is the number of rounds, and row r0 + 1 holds the entry lines. That row has 2^r0 cells,
    // so a size that is not a power of two does not get exactly aSize lines.
    const int r0 = RoundedLog2(aSize);
    for (int r = 1; r <= r0 + 1; ++r) {
        for (int p = 1; p <= Power2(r - 1); ++p) {
            const bool match = r <= r0;
            // The offset is added only to real links; entry lines keep source 0 and the top cell
            // keeps target 0. LoserTo stays 0 here and is filled in by LinkCompassSections where a
            // losers' section exists.
            Append(offset + r * 1000 + p, match ? offset + (r + 1) * 1000 + 2 * p - 1 : 0,
                   match ? offset + (r + 1) * 1000 + 2 * p : 0, r >= 2 ? offset + (r - 1) * 1000 + Parent(p) : 0, 0);
        }
    }
}

// A knock-out at offset 0, without any cells for losers.
void TDrawGenerator::MakeElimination(int aSize)
{
    DBMatches.Clear();
    AppendElimination(aSize, 0);
}

// A knock-out cut off at the row where aEndSize entrants remain. Rows keep the numbers they have
// in the full draw: 16 lines for 4 qualifiers give rows 3, 4 and 5 with 4, 8 and 16 cells, and
// rows 1 and 2 do not exist.
void TDrawGenerator::MakeQualifying(int aSize, int aEndSize)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize))
        return;
    // At least 1, because the doubling loop below would never end with a width of 0. With 1 the
    // result is the full knock-out.
    const int endSize = std::max(aEndSize, 1);
    const int r0 = RoundedLog2(aSize);
    for (int r = 1; r <= r0 + 1; ++r) {
        const int b = Power2(r - 1);
        if (b < endSize)
            continue;
        // The row's width is the largest doubling of endSize that fits into the full row b: for
        // endSize 3 and b = 8 it is 6, so each qualifier heads a section of equal size.
        int f = endSize;
        while (f * 2 <= b)
            f *= 2;
        for (int p = 1; p <= f; ++p) {
            const bool match = r <= r0;
            // In the row exactly as wide as endSize the occupants have qualified; their WinnerTo
            // is 0 because the row above was skipped.
            const bool qualifies = b == endSize;
            Append(r * 1000 + p, match ? (r + 1) * 1000 + 2 * p - 1 : 0, match ? (r + 1) * 1000 + 2 * p : 0,
                   (r >= 2 && !qualifies) ? (r - 1) * 1000 + Parent(p) : 0, 0);
        }
    }
}

// A pool as a grid: the row is the entrant and the column the opponent, not a round. Column 0
// holds the entrants themselves, later columns their matches. Each meeting has two cells, one seen
// from either side: 1002 takes 1000 and 2000, and 2001 takes 2000 and 1000.
void TDrawGenerator::MakeRoundRobin(int aSize, int aNumDouble)
{
    DBMatches.Clear();
    // The checks come after Clear, so refused arguments leave an empty draw, not the previous one.
    if (aSize < 1 || aNumDouble < 0 || aSize > MaxPoolSize || aNumDouble > MaxPoolRepetitions)
        return;
    // Each repetition of the pool adds aSize columns; with aNumDouble 0 only the entrants' column
    // is made. Four entrants meeting twice use columns 0 to 8 and give 4 + 4 x 6 = 28 cells.
    for (int c = 0; c <= aSize * aNumDouble; ++c) {
        for (int i = 1; i <= aSize; ++i) {
            // The opponent repeats every aSize columns: in a pool of 4, column 6 is (6 - 1) % 4 +
            // 1 = 2, so cell 3006 is the second meeting of entrants 3 and 2.
            const int o = c >= 1 ? ((c - 1) % aSize) + 1 : 0;
            // The diagonal, where an entrant would meet itself, gets no cell. Column numbers
            // therefore have gaps, and code walking a row must not expect every column.
            if (c >= 1 && o == i)
                continue;
            Append(i * 1000 + c, c >= 1 ? i * 1000 : 0, c >= 1 ? o * 1000 : 0, 0, 0);
        }
    }
}

// An unlinked grid of entrants by rounds: the cells carry no sources or targets, so the pairings
// do not come from here. Size 4 with 3 rounds gives 1000 to 1003 up to 4000 to 4003.
void TDrawGenerator::MakeSwissLadder(int aSize, int numRounds)
{
    DBMatches.Clear();
    // A round is a column of the row: at most 999 of them.
    if (aSize < 1 || aSize > MaxLines || numRounds < 0 || numRounds > 999)
        return;
    // Column 0 is made besides the rounds, hence numRounds + 1 columns; column 1000 would spill
    // into the next entrant's row.
    for (int t = 0; t <= numRounds; ++t)
        for (int i = 1; i <= aSize; ++i)
            Append(i * 1000 + t, 0, 0, 0, 0);
}

// Two rounds for everybody: the winners of row 5 meet in row 4 and its losers in row 104, with the
// results in rows 3 and 103. The row numbers do not depend on the size. Eight entrants give 8 + 4
// + 2 cells on the winners' side and 4 + 2 on the losers' side.
void TDrawGenerator::MakeMatchplay(int aSize)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize))
        return;
    // Both players of a match share their targets: 5001 and 5002 name 4001 for the winner and
    // 104001 for the loser.
    for (int i = 1; i <= aSize; ++i)
        Append(5000 + i, 0, 0, 4000 + Parent(i), 104000 + Parent(i));
    for (int q = 1; q <= aSize / 2; ++q)
        Append(4000 + q, 5000 + 2 * q - 1, 5000 + 2 * q, 3000 + Parent(q), 0);
    // Row 3 has no WinnerTo: play stops after the second match, and no final is made.
    for (int q = 1; q <= aSize / 4; ++q)
        Append(3000 + q, 4000 + 2 * q - 1, 4000 + 2 * q, 0, 0);
    // Has the same sources as the cells 4000 + q; only the LoserTo of row 5 marks these as the
    // losers' cells.
    for (int q = 1; q <= aSize / 2; ++q)
        Append(104000 + q, 5000 + 2 * q - 1, 5000 + 2 * q, 103000 + Parent(q), 0);
    for (int q = 1; q <= aSize / 4; ++q)
        Append(103000 + q, 104000 + 2 * q - 1, 104000 + 2 * q, 0, 0);
}

// A knock-out in which beaten players may play on for places. Row t is cut into blocks of 2^(t-1)
// positions, and each block sends its winners to the first half and its losers to the second half
// of the matching block in the row above. Size 4 with 4 places has 4 cells in each of rows 1 to 3:
// 3001 against 3002 goes on to 2001 and 2003. Adds to the existing cells; the caller clears.
void TDrawGenerator::MakeProgressive(int aSize, int endSize, int placesPlayedOff, int offset)
{
    if (!SizeInRange(aSize) || placesPlayedOff < 0 || placesPlayedOff > MaxLines)
        return;
    const int k = CeilLog2(aSize);
    // A value of 0 or below counts as one remaining entrant, so the knock-out runs to its end.
    const int e = std::max(endSize, 1);
    const int po = placesPlayedOff;
    // Row widths, rows 1 .. k + 1.
    std::vector<int> count(static_cast<size_t>(k + 2), 0);
    count[static_cast<size_t>(k + 1)] = aSize;
    // The widths halve upwards from the entry row with integer division: 12 gives 12, 6, 3, 1 and
    // 0.
    for (int t = k; t >= 1; --t)
        count[static_cast<size_t>(t)] = count[static_cast<size_t>(t + 1)] / 2;
    // Rows narrower than the end size lose their knock-out part; what remains of them are at most
    // the positions for places played off.
    for (int t = 1; t <= k + 1; ++t)
        if (count[static_cast<size_t>(t)] < e)
            count[static_cast<size_t>(t)] = 0;
    // A flag per row and position; a position outside the grid is unset.
    const int width = std::max(aSize, po) + aSize + 1;
    // All positions start as set, and each row clears its own surplus when its turn comes. Index 0
    // is unused, as rows count from 1.
    std::vector<std::vector<char>> flag(static_cast<size_t>(k + 2), std::vector<char>(static_cast<size_t>(width), 1));
    // Bounds come first in the test, so a computed target outside the grid counts as missing and
    // is not read.
    auto isSet = [&](int t, int p) {
        return t >= 1 && t <= k + 1 && p >= 1 && p < width && flag[static_cast<size_t>(t)][static_cast<size_t>(p)];
    };
    auto clear = [&](int t, int from, int to) {
        for (int p = std::max(from, 1); p <= to && p < width; ++p)
            flag[static_cast<size_t>(t)][static_cast<size_t>(p)] = 0;
    };
    // Upwards from row 1 is required: the targets of row t are looked up in the flags of row t -
    // 1, which must already be cleared.
    for (int t = 1; t <= k + 1; ++t) {
        const int w = Power2(t - 1);
        const int c = count[static_cast<size_t>(t)];
        // A row is widened to the number of places played off: with 4 places, row 1 has the cells
        // 1001 to 1004 although the knock-out alone needs one.
        const int n = std::max(c, po);
        clear(t, n + 1, width - 1);
        int l0 = 1;
        // Above the cut the first e positions belong to entrants who have already got through, so
        // only places beyond e are played. Size 8 with end size 2 and 4 places starts row 1 at
        // 1003.
        if (e >= 2 && c < e) {
            l0 = e + 1;
            clear(t, 1, std::max(c, e));
        }
        // b is the first position of the current block and q the place within it, from 1 to w;
        // together they always stand for position l.
        int b = 1, q = 1;
        auto advance = [&] {
            if (++q > w) {
                b += w;
                q = 1;
            }
        };
        // Brings b and q forward to the first position that is made, so the skipped ones still
        // count towards the blocks.
        for (int l = 1; l < l0; ++l)
            advance();
        for (int l = l0; l <= n; ++l) {
            // index is the winner's position in the row above and idx the loser's, half a block
            // further on. In row 3 (w = 4), position 3 has b = 1 and q = 3, giving 2 for the
            // winner and 4 for the loser.
            const int index = b + ((q - 1) % w) / 2;
            const int idx = index + w / 2;
            int source1 = 0, source2 = 0;
            if (t <= k) {
                // Row t + 1 has blocks twice as wide, and two neighbouring blocks of row t draw on
                // the same one: in row 2 (w = 2) positions 1 and 3 both take 3001 and 3002, one
                // for the winner and one for the loser.
                source1 = offset + (t + 1) * 1000 + 2 * w * ((l - 1) / (2 * w)) + 2 * q - 1;
                source2 = source1 + 1;
            }
            // Without a target the field gets the plain offset, which names no cell since
            // positions start at 1; at offset 0 this is the usual 0. The same holds for loserTo.
            const int winnerTo = (t >= 2 && isSet(t - 1, index)) ? offset + (t - 1) * 1000 + index : offset;
            const int loserTo = (po != 0 && t >= 2 && isSet(t - 1, idx)) ? offset + (t - 1) * 1000 + idx : offset;
            Append(offset + t * 1000 + l, source1, source2, winnerTo, loserTo);
            advance();
        }
    }
}

void TDrawGenerator::MakeCompassSection(int aSize, int offset)
{
    // A section of one line has no match, though AppendElimination would still make a cell for it.
    // A compass of 8 thus gets no sections of aSize / 8 lines.
    if (aSize < 2)
        return;
    AppendElimination(aSize, offset);
}

// Sends the losers of one round of section1 into the entry lines of section2. size1 is the width
// of the losing row and size2 the width of the receiving one; note that size2 comes first. For 16
// lines, (0, 100000, 8, 16) joins row 5 to row 104.
void TDrawGenerator::LinkCompassSections(int section1, int section2, int size2, int size1)
{
    const int b = RowOfWidth(size1);
    const int d = RowOfWidth(size2);
    // The section offset is a multiple of 1000 and so becomes part of the row number: 100000 with
    // b = 4 gives row 104.
    const int row = (section1 + b * 1000) / 1000;
    for (TDBMatch *m : DBMatches) {
        if (m->Planning / 1000 != row)
            continue;
        const int p = m->Planning % 1000;
        // Two neighbours share one entry line: 5001 and 5002 both lead to 104001.
        TDBMatch *target = DBMatches.ItemByPlanning(section2 + d * 1000 + Parent(p));
        // The section may have been left out as too small; the losers then keep the target they
        // had.
        if (!target)
            continue;
        // Replaces a LoserTo set by MakeProgressive, and gives the entry line its sources, so the
        // link can be followed from both ends.
        m->LoserTo = target->Planning;
        if (p % 2 == 1)
            target->Source1 = m->Planning;
        else
            target->Source2 = m->Planning;
    }
}

// The main draw and seven losers' sections, each in its own hundred of rows. Sections are made
// first and joined afterwards. With 16 lines they have 16, 8, 2, 2, 4, 2, 4 and 2 lines.
void TDrawGenerator::MakeCompass(int aSize)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize))
        return;
    const std::pair<int, int> sections[] = {{aSize, 0},          {aSize / 2, 100000}, {aSize / 8, 200000},
                                            {aSize / 8, 300000}, {aSize / 4, 400000}, {aSize / 8, 500000},
                                            {aSize / 4, 600000}, {aSize / 8, 700000}};
    for (const auto &[lines, offset] : sections) {
        // Up to 16 lines the sections are plain knock-outs. With 32 each section also plays off 4
        // places, with 64 only the main one does. Other sizes above 16 make no cells, and the
        // linking then finds nothing to join.
        if (aSize <= 16)
            MakeCompassSection(lines, offset);
        else if (aSize == 32)
            MakeProgressive(lines, 1, 4, offset);
        else if (aSize == 64)
            MakeProgressive(lines, 1, offset == 0 ? 4 : 0, offset);
    }
    // All sections must exist by now, because the links look up their target cells. Each call uses
    // a different losing row and a different receiving section, so their order among themselves
    // does not matter.
    LinkCompassSections(0, 100000, aSize / 2, aSize);
    // The losers of the main draw's first three rounds leave for 100000, 400000 and 200000; for 16
    // lines these are rows 5, 4 and 3.
    LinkCompassSections(0, 400000, aSize / 4, aSize / 2);
    LinkCompassSections(0, 200000, aSize / 8, aSize / 4);
    // From here on the losers' sections pass on their own losers in the same way, so a second
    // defeat leads to yet another section.
    LinkCompassSections(100000, 600000, aSize / 4, aSize / 2);
    LinkCompassSections(100000, 300000, aSize / 8, aSize / 4);
    LinkCompassSections(400000, 500000, aSize / 8, aSize / 4);
    LinkCompassSections(600000, 700000, aSize / 8, aSize / 4);
}

// Copies a ready-made table; sizes other than 16 and 32 leave the draw empty.
void TDrawGenerator::MakeContinuous(int aSize)
{
    DBMatches.Clear();
    if (aSize == 16) {
        for (const TCellRow &c : Continuous16)
            Append(c.Planning, c.Source1, c.Source2, c.WinnerTo, c.LoserTo);
    } else if (aSize == 32) {
        for (const TCellRow &c : Continuous32)
            Append(c.Planning, c.Source1, c.Source2, c.WinnerTo, c.LoserTo);
    }
}

// Has a table for 16 lines only; any other size leaves the draw empty.
void TDrawGenerator::MakeRankingSystem16_5(int aSize)
{
    DBMatches.Clear();
    if (aSize != 16)
        return;
    for (const TCellRow &c : RankingSystem16_5)
        Append(c.Planning, c.Source1, c.Source2, c.WinnerTo, c.LoserTo);
}

// Winners' draw in rows 4 to k + 3, losers' path in rows 101 to 2k + 99, and the finals in rows 1
// to 3. A loser line is filled from the two sides of the winners' match it follows. For 16 lines k
// is 4, the entry lines are row 7 and the first losers' row is 107.
void TDrawGenerator::MakeDoubleElimination(int aSize)
{
    DBMatches.Clear();
    // The order in which the losers of the winners' matches enter the even
    // positions of the losers' feed rows 104, 106, 108, 110.
    static const std::vector<std::vector<int>> feed8 = {{4002, 4001}};
    // Matches are named by the cell their winner reaches. The reversed second list sends the loser
    // of 5001's match to 106008, while the players beaten earlier by its two sides start in 107001
    // and 107002 and lead to 106001, at the other end.
    static const std::vector<std::vector<int>> feed16 = {{4001, 4002}, {5004, 5003, 5002, 5001}};
    // The lists run from the latest feed round to the earliest, and each is twice as long as the
    // one before; entry j goes to position 2(j + 1) of its row.
    static const std::vector<std::vector<int>> feed32 = {
        {4002, 4001}, {5002, 5001, 5004, 5003}, {6008, 6007, 6006, 6005, 6004, 6003, 6002, 6001}};
    static const std::vector<std::vector<int>> feed64 = {
        {4001, 4002},
        {5003, 5004, 5001, 5002},
        {6004, 6003, 6002, 6001, 6008, 6007, 6006, 6005},
        {7016, 7015, 7014, 7013, 7012, 7011, 7010, 7009, 7008, 7007, 7006, 7005, 7004, 7003, 7002, 7001}};
    // With 4 lines there are no feed rows between the first round and the winners' final, so the
    // list is empty and the loops over k - 2 do not run.
    static const std::vector<std::vector<int>> feed4;
    const std::vector<std::vector<int>> *feed = nullptr;
    switch (aSize) {
    case 4:
        feed = &feed4;
        break;
    case 8:
        feed = &feed8;
        break;
    case 16:
        feed = &feed16;
        break;
    case 32:
        feed = &feed32;
        break;
    case 64:
        feed = &feed64;
        break;
    // Only the sizes with a feed order can be made; for the others the draw stays empty.
    default:
        return;
    }
    const int k = RoundedLog2(aSize);
    // Row r of the winners' draw has 2^(r-3) cells, which makes row k + 3 as wide as the draw.
    const int lineRow = k + 3;
    const int lastLoserRow = 2 * k + 99;

    // The loser line that receives the loser of each winners' match (named
    // by its cell).
    QHash<int, int> loserLine;
    // The loser of the winners' final gets a last chance in 102002, one match before the losers'
    // champion is found.
    loserLine.insert(3001, 102002);
    for (int m = 1; m <= k - 2; ++m) {
        // The lists count from 0 and the feed rows from m = 1: m = 1 is row 104, m = 2 row 106.
        const std::vector<int> &order = (*feed)[static_cast<size_t>(m - 1)];
        for (size_t j = 0; j < order.size(); ++j)
            loserLine.insert(order[j], (102 + 2 * m) * 1000 + 2 * static_cast<int>(j + 1));
    }
    for (int q = 1; q <= Power2(k - 1); ++q)
        loserLine.insert((k + 2) * 1000 + q, lastLoserRow * 1000 + q);

    Append(1001, 2001, 2002, 0, 0);
    // 2001 and 2002 share the sources 3001 and 3002: the winner and the loser of the first final,
    // who stand opposite each other again for 1001.
    Append(2001, 3001, 3002, 1001, 0);
    Append(2002, 3001, 3002, 1001, 0);
    Append(3001, 4001, 4002, 2001, 2002);
    // The losers' champion: its second source is never made, so the winner
    // of 101001 goes on as against a bye.
    Append(3002, 101001, 101002, 2001, 2002);
    // Both players of a match find their loser line under the cell the winner goes to: 5001 and
    // 5002 look up 4001.
    for (int r = 4; r <= lineRow; ++r) {
        const int positions = r == lineRow ? aSize : Power2(r - 3);
        for (int p = 1; p <= positions; ++p) {
            const bool line = r == lineRow;
            const int winnerTo = (r - 1) * 1000 + Parent(p);
            Append(r * 1000 + p, line ? 0 : (r + 1) * 1000 + 2 * p - 1, line ? 0 : (r + 1) * 1000 + 2 * p, winnerTo,
                   loserLine.value(winnerTo, 0));
        }
    }

    // The losers' path. The champion of 101001 moves on to 3002.
    Append(101001, 102001, 102002, 3002, 0);
    // From here the losers' rows alternate: odd rows halve the field among the losers, even rows
    // put those left at the odd positions against newcomers from the winners' draw at the even
    // ones.
    Append(102001, 103001, 103002, 101001, 0);
    Append(102002, 4001, 4002, 101001, 0);
    // A loser line takes the sources of the winners' match it follows.
    auto loserLineSources = [this](int matchCell, int &source1, int &source2) {
        // Reads cells of the winners' draw, so the winners' rows must be appended before the
        // losers' rows. If the cell is missing, the sources stay as the caller set them.
        if (const TDBMatch *m = DBMatches.ItemByPlanning(matchCell)) {
            source1 = m->Source1;
            source2 = m->Source2;
        }
    };
    for (int m = 1; m <= k - 2; ++m) {
        const int oddRow = 101 + 2 * m;
        const int evenRow = 102 + 2 * m;
        // Winners of an odd row go only to odd positions above, 2 x Parent(q) - 1, as the even
        // ones are kept for newcomers: 105003 and 105004 lead to 104003.
        for (int q = 1; q <= Power2(m); ++q)
            Append(oddRow * 1000 + q, evenRow * 1000 + 2 * q - 1, evenRow * 1000 + 2 * q,
                   (oddRow - 1) * 1000 + 2 * Parent(q) - 1, 0);
        const std::vector<int> &order = (*feed)[static_cast<size_t>(m - 1)];
        for (int q = 1; q <= Power2(m); ++q) {
            Append(evenRow * 1000 + 2 * q - 1, (evenRow + 1) * 1000 + 2 * q - 1, (evenRow + 1) * 1000 + 2 * q,
                   oddRow * 1000 + Parent(2 * q - 1), 0);
            int s1 = 0, s2 = 0;
            loserLineSources(order[static_cast<size_t>(q - 1)], s1, s2);
            Append(evenRow * 1000 + 2 * q, s1, s2, oddRow * 1000 + Parent(2 * q), 0);
        }
    }
    // The first losers' row takes its pairs straight from the entry lines: 107001 from 7001 and
    // 7002.
    for (int q = 1; q <= Power2(k - 1); ++q)
        Append(lastLoserRow * 1000 + q, lineRow * 1000 + 2 * q - 1, lineRow * 1000 + 2 * q,
               (lastLoserRow - 1) * 1000 + 2 * Parent(q) - 1, 0);
}

// A knock-out in which the widths 8 and 16 each take two rows: the first has matches at its odd
// positions and cells without sources at the even ones, where entrants join later. Size 32 gives
// the widths 1, 2, 4, 8, 8, 16, 16 and 32.
void TDrawGenerator::MakeAMT(int aSize)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize))
        return;
    enum TRowKind { rkSingle, rkFirstOfTwo, rkSecondOfTwo };
    std::vector<std::pair<int, TRowKind>> rows; // width, kind; rows[0] is row 1
    // The rows are listed first, since the doubled ones shift the numbers of all rows after them
    // and a row number no longer follows from its width.
    for (int b = 1; b <= aSize; b *= 2) {
        if (b == 8 || b == 16) {
            rows.emplace_back(b, rkFirstOfTwo);
            rows.emplace_back(b, rkSecondOfTwo);
        } else {
            rows.emplace_back(b, rkSingle);
        }
    }
    const int last = static_cast<int>(rows.size());
    for (int r = 1; r <= last; ++r) {
        const auto [width, kind] = rows[static_cast<size_t>(r - 1)];
        for (int p = 1; p <= width; ++p) {
            int source1 = 0, source2 = 0;
            if (kind == rkFirstOfTwo) {
                // Odd positions take two neighbours from the row below, 4003 from 5003 and 5004;
                // no cell of the draw leads to the even ones. The row below always exists, as the
                // second of two is added along with the first.
                if (p % 2 == 1) {
                    source1 = (r + 1) * 1000 + p;
                    source2 = (r + 1) * 1000 + p + 1;
                }
            } else if (r != last) {
                source1 = (r + 1) * 1000 + 2 * p - 1;
                source2 = (r + 1) * 1000 + 2 * p;
            }
            int winnerTo = 0;
            // The second of two rows is as wide as the one above, so its winners go to the odd
            // positions: 5003 and 5004 to 4003, not to 4002.
            if (r > 1)
                winnerTo = (r - 1) * 1000 + (kind == rkSecondOfTwo ? 2 * Parent(p) - 1 : Parent(p));
            Append(r * 1000 + p, source1, source2, winnerTo, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Consolations

void TDrawGenerator::AppendKnockOutBlock(int block, int lines)
{
    // Rows block x 100 + 1 .. with the plain lines (no sources) in the last.
    if (!SizeInRange(lines))
        return;
    // Eight lines give c = 3 and, in block 1, the rows 101 to 104. The last row has no sources, so
    // this block is not tied to the main draw.
    const int c = RoundedLog2(lines);
    for (int i = 0; i <= c; ++i) {
        const int row = 1 + i;
        for (int p = 1; p <= Power2(i); ++p) {
            const bool match = i < c;
            Append(At(block, row, p), match ? At(block, row + 1, 2 * p - 1) : 0, match ? At(block, row + 1, 2 * p) : 0,
                   i == 0 ? 0 : At(block, row - 1, Parent(p)), 0);
        }
    }
}

void TDrawGenerator::MakeConsolationFirstRound(int aSize)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize) || aSize < 2)
        return;
    const int c = RoundedLog2(aSize / 2);
    const int mainLines = RoundedLog2(aSize) + 1;
    for (int i = 0; i <= c; ++i) {
        const int row = 1 + i;
        // The last row turns from its own block to the main draw's entry lines; the rows above it
        // take the next row of the block.
        const int feeder = i == c ? mainLines * 1000 : At(1, row + 1, 0);
        for (int p = 1; p <= Power2(i); ++p)
            Append(At(1, row, p), feeder + 2 * p - 1, feeder + 2 * p, i == 0 ? 0 : At(1, row - 1, Parent(p)), 0);
    }
}

// Like the first-round consolation, but the losers of the main second round come in as well, one
// round later. For 16 lines row 105 takes the first-round losers from row 5, and row 104 the
// second-round losers from row 4.
void TDrawGenerator::MakeConsolationFirstMatch(int aSize)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize) || aSize < 2)
        return;
    const int c = RoundedLog2(aSize / 2);
    const int mainLines = RoundedLog2(aSize) + 1;
    const int mainFirstRound = c + 1;
    // Stops before row c, as the rows with c as their depth mix two kinds of sources and are made
    // below.
    for (int i = 0; i < c; ++i) {
        const int row = 1 + i;
        for (int p = 1; p <= Power2(i); ++p)
            Append(At(1, row, p), At(1, row + 1, 2 * p - 1), At(1, row + 1, 2 * p),
                   i == 0 ? 0 : At(1, row - 1, Parent(p)), 0);
    }
    // Row 101 + C: matches at the odd positions, the main second round's
    // losers at the even ones.
    const int feedRow = 1 + c;
    for (int p = 1; p <= Power2(c); ++p) {
        // With 2 main lines c is 0 and the feed row is already the top row, so there is no row
        // above to name.
        const int winnerTo = c == 0 ? 0 : At(1, feedRow - 1, Parent(p));
        if (p % 2 == 1)
            Append(At(1, feedRow, p), At(1, feedRow + 1, p), At(1, feedRow + 1, p + 1), winnerTo, 0);
        else
            Append(At(1, feedRow, p), mainFirstRound * 1000 + p - 1, mainFirstRound * 1000 + p, winnerTo, 0);
    }
    // Last row: the main first round's losers.
    for (int p = 1; p <= Power2(c); ++p)
        Append(At(1, feedRow + 1, p), mainLines * 1000 + 2 * p - 1, mainLines * 1000 + 2 * p,
               At(1, feedRow, 2 * Parent(p) - 1), 0);
}

// A consolation of a chosen size, or of half the main draw when the size is 0. Its entry lines
// have no sources; a size out of range makes no cells.
void TDrawGenerator::MakeConsolationCustom(int aSize, int aConsolationSize)
{
    DBMatches.Clear();
    const int s = aConsolationSize != 0 ? aConsolationSize : aSize / 2;
    AppendKnockOutBlock(1, s);
}

// Three separate knock-outs in blocks 1 to 3, not linked to each other or to the main draw. With
// 16 lines they have 8, 8 and 4 lines; below 4 lines the third has size 0 and is left out.
void TDrawGenerator::MakeConsolationTriplePlate(int aSize)
{
    DBMatches.Clear();
    AppendKnockOutBlock(1, aSize / 2);
    AppendKnockOutBlock(2, aSize / 2);
    AppendKnockOutBlock(3, aSize / 4);
}

// Builds the consolation from row 101 downwards, doubling the width each time. A width at which
// main-draw losers enter takes two rows. Size 16 fed in every round gives the widths 1, 2, 2, 4,
// 4, 8 and 8 in rows 101 to 107. With lastFeedInRound 4 the main draw's semi-final losers are the
// last to enter, and width 2 takes one row.
void TDrawGenerator::MakeConsolationFullFeedIn(int aSize, int lastFeedInRound)
{
    DBMatches.Clear();
    if (!SizeInRange(aSize) || aSize < 2)
        return;
    // A last feed-in round below 2 feeds in every round.
    const int half = std::max(lastFeedInRound / 2, 1);
    // l numbers the feed-ins from the main second round, which is 1. The loop starts at the other
    // end, so l begins one too high and is lowered before each use.
    int l = RoundedLog2Ratio(aSize / 2, half) + 1;
    const int n = RoundedLog2(aSize / 2) + 1;
    const int mainLines = RoundedLog2(aSize) + 1;
    int w = 1;
    int i = 1;
    auto in = [](int value, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    for (int j = 1; j <= n; ++j) {
        const bool twoRows = half < w;
        if (twoRows)
            --l;
        const int rowsOfRound = twoRows ? 2 : 1;
        for (int k = 1; k <= rowsOfRound; ++k) {
            // The reversals below move the losers away from the players they met in the main draw.
            // Widths are powers of two, so the pairs 2p - 1 and 2p stay neighbours, as
            // AppendRepechageRow needs both sides of one match. The order matters only in the
            // first of two rows.
            std::vector<int> order = Identity(w);
            // For size 16 the main second round has l = 1 and the order 8 to 1, so 106002 takes
            // 4007 and 4008, and 4001 and 4002 go to 106008.
            if (in(l, {1, 3, 5, 7, 9, 11}))
                std::reverse(order.begin(), order.end());
            // After the full reversal this swaps the halves for l = 3: 1 2 3 4 becomes 4 3 2 1 and
            // then 3 4 1 2. For even l it is the first step.
            if (in(l, {2, 3, 4, 6, 8, 10}))
                ReverseParts(order, 2);
            if (in(l, {5, 7, 9, 11}))
                ReverseParts(order, 4);
            if (in(l, {4, 6, 8, 10}))
                ReverseParts(order, 8);
            if (in(l, {5, 7, 9, 11}))
                ReverseParts(order, 16);
            if (in(l, {6, 8, 10}))
                ReverseParts(order, 32);
            if (in(l, {7, 9, 11}))
                ReverseParts(order, 64);
            const int row = 100 + i;
            const bool lastRow = j == n && k == rowsOfRound;
            AppendRepechageRow(row, w, twoRows && k == 1, twoRows && k == 2, lastRow, mainLines, order);
            ++i;
        }
        w *= 2;
    }
}

// One row of a repechage of width lines: the first row of a round pairs
// its odd lines with the row below and its even lines with the main draw's
// losers in the given order, the second row feeds pairs into the row above
// it, and the last row takes the main draw's first round.
void TDrawGenerator::AppendRepechageRow(int row, int width, bool firstOfTwo, bool secondOfTwo, bool lastRow,
                                        int mainLines, const std::vector<int> &order)
{
    // The main-draw row with as many cells as this row is wide: width 8 is row 4, whose four
    // matches supply the losers for the four even lines.
    const int mainRow = RoundedLog2(width) + 1;
    for (int p = 1; p <= width; ++p) {
        int winnerTo = 0;
        // The second of two rows has the same width as the row above and leads only to its odd
        // lines; the even ones are taken by main-draw losers. Row 101 is the top and leads
        // nowhere.
        if (row != 101)
            winnerTo = (row - 1) * 1000 + (secondOfTwo ? 2 * Parent(p) - 1 : Parent(p));
        std::pair<int, int> sources;
        // Tested first, because the last row can also be the second of two, and its sources are
        // the main draw's entry lines instead of a further row.
        if (lastRow)
            sources = Ordered(mainLines * 1000 + 2 * p - 1, mainLines * 1000 + 2 * p);
        else if (firstOfTwo && p % 2 == 1)
            sources = Ordered((row + 1) * 1000 + p, (row + 1) * 1000 + p + 1);
        else if (firstOfTwo)
            sources = Ordered(mainRow * 1000 + order[static_cast<size_t>(p - 2)],
                              mainRow * 1000 + order[static_cast<size_t>(p - 1)]);
        else
            sources = Ordered((row + 1) * 1000 + 2 * p - 1, (row + 1) * 1000 + 2 * p);
        Append(row * 1000 + p, sources.first, sources.second, winnerTo, 0);
    }
}

// A repechage that ends with two winners: the top row 101 has two cells and no match between them.
// For 16 lines the widths are 2, 4, 4, 8 and 8 in rows 101 to 105, with main-draw losers entering
// in rows 102 and 104.
void TDrawGenerator::MakeConsolationFullRepechage(int aSize)
{
    DBMatches.Clear();
    // Below 4 lines there would be no round at all after halving.
    if (!SizeInRange(aSize) || aSize < 4)
        return;
    const int a = aSize / 2;
    const int rounds = RoundedLog2(a);
    const int mainLines = RoundedLog2(aSize) + 1;
    int n = rounds; // rounded(log2(a) - 1) + 1
    // Which parts of the order are reversed, by draw size and counter.
    auto reverse = [aSize](std::vector<int> &order, int counter) {
        // The counter is 1 for the widest feed row and grows towards the top. For 16 lines it is 2
        // at width 4, a full reversal, so 102002 takes 3003 and 3004. Sizes outside the list keep
        // the plain order.
        int parts = 0;
        switch (aSize) {
        case 8:
            parts = counter == 1 ? 1 : 0;
            break;
        case 16:
            parts = counter == 1 ? 2 : counter == 2 ? 1 : 0;
            break;
        case 32:
            parts = counter == 1 ? 2 : counter == 3 ? 1 : 0;
            break;
        case 64:
            parts = counter == 1 ? 2 : counter == 2 ? 4 : counter == 4 ? 1 : 0;
            break;
        default:
            break;
        }
        if (parts == 1)
            std::reverse(order.begin(), order.end());
        else if (parts > 1)
            ReverseParts(order, parts);
    };
    int row = 101;
    for (int i = 1; i <= rounds; ++i) {
        const int d = Power2(i);
        const bool twoRows = d >= 4;
        if (twoRows)
            --n;
        const int rowsOfRound = twoRows ? 2 : 1;
        for (int k = 1; k <= rowsOfRound; ++k) {
            std::vector<int> order = Identity(d);
            reverse(order, n);
            const bool lastRow = i == rounds && k == rowsOfRound;
            AppendRepechageRow(row, d, twoRows && k == 1, twoRows && k == 2, lastRow, mainLines, order);
            ++row;
        }
    }
}

// Two separate paths, each ending in a cell of row 101. From row 104 on every row has 8 cells,
// whatever the size: 16 lines end at row 104, 128 at row 107. The cells without sources have to be
// filled by other means than the links.
void TDrawGenerator::MakeConsolationRepechage(int aSize)
{
    DBMatches.Clear();
    if (aSize != 8 && aSize != 16 && aSize != 32 && aSize != 64 && aSize != 128)
        return;
    const int lastRow = 100 + RoundedLog2(aSize);
    Append(101001, 102001, 102002, 0, 0);
    Append(101002, 102003, 102004, 0, 0);
    Append(102001, 103001, 103002, 101001, 0);
    // Even cells of row 102 stand opposite the winners of the paths and have no source in this
    // draw, as has 102004.
    Append(102002, 0, 0, 101001, 0);
    Append(102003, 103003, 103004, 101002, 0);
    Append(102004, 0, 0, 101002, 0);
    for (int p = 1; p <= 4; ++p) {
        const bool match = aSize != 8;
        Append(103000 + p, match ? 104000 + 2 * p - 1 : 0, match ? 104000 + 2 * p : 0, 102000 + 2 * Parent(p) - 1, 0);
    }
    if (aSize == 8)
        return;
    for (int row = 104; row <= lastRow; ++row) {
        for (int p = 1; p <= 8; ++p) {
            int source1 = 0, source2 = 0;
            if (row < lastRow && p % 2 == 1) {
                source1 = (row + 1) * 1000 + p;
                source2 = (row + 1) * 1000 + p + 1;
            }
            // The 8 cells of row 104 pair off into the 4 of row 103. Deeper rows are as wide as
            // the one above and lead only to its odd cells, which are the ones with sources.
            const int winnerTo = row == 104 ? 103000 + Parent(p) : (row - 1) * 1000 + 2 * Parent(p) - 1;
            Append(row * 1000 + p, source1, source2, winnerTo, 0);
        }
    }
}

// The four-player draw with all places played off, moved into block 1: 12 cells in rows 101 to
// 103.
void TDrawGenerator::MakeConsolationPlayOff()
{
    DBMatches.Clear();
    MakeProgressive(4, 1, 4, 0);
    for (TDBMatch *m : DBMatches) {
        // Moved afterwards and not through the offset argument, which would write 100000 for a
        // missing link; here 0 stays 0.
        for (int *field : {&m->Planning, &m->Source1, &m->Source2, &m->WinnerTo, &m->LoserTo})
            if (*field != 0)
                *field += 100000;
    }
}

// ---------------------------------------------------------------------------
// Templates

void TDrawGenerator::ReadFromTemplate(const QString &fileName)
{
    // Cleared before the file is opened, so any error below leaves an empty draw.
    DBMatches.Clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EDrawTemplateError(QStringLiteral("Cannot open file \"%1\".").arg(fileName));
    if (file.size() > MaxTemplateBytes)
        throw EDrawTemplateError(QStringLiteral("The draw template \"%1\" is too large.").arg(fileName));
    // Reads one byte more than allowed: that byte reveals a file whose reported size was too
    // small, without loading all of it.
    const QByteArray bytes = file.read(MaxTemplateBytes + 1);
    if (bytes.size() > MaxTemplateBytes)
        throw EDrawTemplateError(QStringLiteral("The draw template \"%1\" is too large.").arg(fileName));
    QString text = QString::fromLocal8Bit(bytes);
    // The pair has to go first; turning lone returns into line ends before it would make an empty
    // line after each line, which ReadFromStrings refuses for its missing fields.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line end closes the last line; it starts no empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ReadFromStrings(lines);
}

// Reads lines of six or more fields separated by semicolons, skipping the first line of the list
// and the first field of each line. "x;2001;3001;3002;1001;0" adds cell 2001 with those sources
// and targets. Does not clear, so the cells join those already there.
void TDrawGenerator::ReadFromStrings(const QStringList &matchList)
{
    if (matchList.size() < 2)
        return;
    struct TRead {
        int Values[5];
    };
    // Parsed lines are collected first and added only when all have passed, so a bad line adds no
    // cells.
    std::vector<TRead> read;
    read.reserve(static_cast<size_t>(matchList.size() - 1));
    for (qsizetype i = 1; i < matchList.size(); ++i) {
        const QStringList fields = matchList[i].split(u';');
        // Counts from 1 and includes the skipped first line, to match what an editor shows.
        const int lineNr = static_cast<int>(i) + 1;
        if (fields.size() < 6)
            throw EDrawTemplateError(
                QStringLiteral("Line %1 of the draw template has fewer than six fields.").arg(lineNr));
        TRead r{};
        for (int f = 1; f <= 5; ++f) {
            bool ok = false;
            const int value = fields[f].trimmed().toInt(&ok);
            // The upper limit is row 999, position 999, the largest number with three digits for
            // each. Text that is no number, an empty field or a number too large for an int fails
            // the conversion and is read as 0.
            if (ok && (value < 0 || value > 999999))
                throw EDrawTemplateError(
                    QStringLiteral("Line %1 of the draw template holds a number outside 0 to 999999.").arg(lineNr));
            r.Values[f - 1] = ok ? value : 0;
        }
        read.push_back(r);
    }
    // A line without a cell number is dropped without an error, since 0 means "no cell" and could
    // not be looked up.
    for (const TRead &r : read)
        if (r.Values[0] != 0)
            Append(r.Values[0], r.Values[1], r.Values[2], r.Values[3], r.Values[4]);
}
