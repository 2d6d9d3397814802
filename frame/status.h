// Status codes shared by every routine of the library.
//
// 0 is success, a negative code is an error (the operation stopped; outputs
// may be partly written) and a positive code from 20001 to 20031 is a
// warning that comes with a usable result.
#pragma once

#include <cstdint>

namespace qen {

using StatusCode = std::int32_t;

inline constexpr int kStatusMessageCount = 140;

// Codes by name.  The full list with its texts is the message table in
// status.cpp; add a name here when a routine returns a code not yet named.
inline constexpr StatusCode kSuccess = 0;
inline constexpr StatusCode kWarnMatrixNonFinite = 20030;
inline constexpr StatusCode kWarnEmptyPolynomial = 20012;
inline constexpr StatusCode kWarnInaccurate = 20006;
inline constexpr StatusCode kWarnMatrixSingular = 20003;
inline constexpr StatusCode kWarnReorderingNotPerformed = 20005;
inline constexpr StatusCode kWarnRankDeficient = 20001;
inline constexpr StatusCode kWarnSizesDiffer = 20004;
inline constexpr StatusCode kWarnOrderExceeded = 20031;

inline constexpr StatusCode kNoMemory = -20001;
inline constexpr StatusCode kSequenceSizesDiffer = -20002;
inline constexpr StatusCode kSamplesNotPositive = -20003;
inline constexpr StatusCode kSamplesNegative = -20004;
inline constexpr StatusCode kSamplesBelowOne = -20005;
inline constexpr StatusCode kSamplesBelowTwo = -20006;
inline constexpr StatusCode kSamplesBelowThree = -20007;
inline constexpr StatusCode kWrongValueCount = -20008;
inline constexpr StatusCode kNotPowerOfTwo = -20009;
inline constexpr StatusCode kTransformTooLarge = -20010;
inline constexpr StatusCode kDutyCycleRange = -20011;
inline constexpr StatusCode kCyclesRange = -20012;
inline constexpr StatusCode kWidthRange = -20013;
inline constexpr StatusCode kDelayWidthRange = -20014;
inline constexpr StatusCode kDtNegative = -20015;
inline constexpr StatusCode kDtNotPositive = -20016;
inline constexpr StatusCode kIndexRange = -20017;
inline constexpr StatusCode kIndexLengthRange = -20018;
inline constexpr StatusCode kUpperBelowLower = -20019;
inline constexpr StatusCode kCutoffRange = -20020;
inline constexpr StatusCode kOrderNotPositive = -20021;
inline constexpr StatusCode kDecimationRange = -20022;
inline constexpr StatusCode kBandEdgesRange = -20023;
inline constexpr StatusCode kRippleNotPositive = -20024;
inline constexpr StatusCode kAttenuationNotPositive = -20025;
inline constexpr StatusCode kWidthNotPositive = -20026;
inline constexpr StatusCode kFinalValueNotPositive = -20027;
inline constexpr StatusCode kAttenuationBelowRipple = -20028;
inline constexpr StatusCode kFilterCannotBeDesigned = -20031;
inline constexpr StatusCode kOddTapsRequired = -20033;
inline constexpr StatusCode kMixedSigns = -20036;
inline constexpr StatusCode kPointsNotAboveOrder = -20037;
inline constexpr StatusCode kIntervalsNotPositive = -20038;
inline constexpr StatusCode kInnerDimensionsDiffer = -20039;
inline constexpr StatusCode kMatrixNotSquare = -20040;
inline constexpr StatusCode kMatrixSingular = -20041;
inline constexpr StatusCode kLevelCountRange = -20042;
inline constexpr StatusCode kLevelOutOfRange = -20043;
inline constexpr StatusCode kLevelWithoutData = -20044;
inline constexpr StatusCode kDataPointCount = -20045;
inline constexpr StatusCode kOverflow = -20046;
inline constexpr StatusCode kUnbalancedDesign = -20047;
inline constexpr StatusCode kRandomEffectRefused = -20048;
inline constexpr StatusCode kXValuesNotDistinct = -20049;
inline constexpr StatusCode kInterpolationPole = -20050;
inline constexpr StatusCode kDegreesOfFreedom = -20052;
inline constexpr StatusCode kProbabilityRange = -20053;
inline constexpr StatusCode kCategoriesBelowTwo = -20055;
inline constexpr StatusCode kNegativeCount = -20056;
inline constexpr StatusCode kNegativeNumber = -20059;
inline constexpr StatusCode kDivideByZero = -20060;
inline constexpr StatusCode kInvalidSelection = -20061;
inline constexpr StatusCode kMaxIterations = -20062;
inline constexpr StatusCode kInvalidPolynomial = -20063;
inline constexpr StatusCode kStateNotInitialised = -20064;
inline constexpr StatusCode kAllZeroVector = -20065;
inline constexpr StatusCode kBadIIRFilter = -20066;
inline constexpr StatusCode kZeroFrequencyOrRate = -20067;
inline constexpr StatusCode kNonFiniteInput = -20068;
inline constexpr StatusCode kSamplesBelowFour = -20069;
inline constexpr StatusCode kSizesDiffer = -20070;
inline constexpr StatusCode kNotPositiveDefinite = -20071;
inline constexpr StatusCode kEigenvaluesTooClose = -20073;
inline constexpr StatusCode kReorderingChangedEigenvalues = -20074;
inline constexpr StatusCode kBufferOverflow = -20075;
inline constexpr StatusCode kNotSupported = -20078;
inline constexpr StatusCode kTopNotAboveBase = -20101;
inline constexpr StatusCode kShiftsRange = -20102;
inline constexpr StatusCode kOrderNegative = -20103;
inline constexpr StatusCode kNaNInput = -20104;
inline constexpr StatusCode kAllZeroPolynomial = -20111;
inline constexpr StatusCode kFftSizeNotPositive = -20115;
inline constexpr StatusCode kNumberNotPositive = -20140;
inline constexpr StatusCode kNumberIsZero = -20141;
inline constexpr StatusCode kNotEnoughCrossings = -20308;
inline constexpr StatusCode kWaveformAmplitudeZero = -20309;
inline constexpr StatusCode kNotEnoughEdges = -20310;
inline constexpr StatusCode kNoSpaceForRecords = -20311;
inline constexpr StatusCode kNoWaveform = -20312;
inline constexpr StatusCode kReferenceLevelOrder = -20313;
inline constexpr StatusCode kWaveformDtNotPositive = -20315;
inline constexpr StatusCode kLevelMethodInvalid = -20316;
inline constexpr StatusCode kHistogramSizeNotPositive = -20317;
inline constexpr StatusCode kPeriodTooShort = -20319;
inline constexpr StatusCode kEdgeNumberInvalid = -20323;
inline constexpr StatusCode kSlopeInfinite = -20326;
inline constexpr StatusCode kAlgorithmFailure = -20999;

// Combines the status of a later step with the one already held: an error
// already held stands, a warning gives way to a later error, and success
// gives way to any later status.
constexpr StatusCode MergeStatus(StatusCode held, StatusCode later) {
  if (held < 0) return held;
  if (held > 0) return later < 0 ? later : held;
  return later;
}

// Message text of a code; "Unknown error number" when it is not in the
// table.  The text is constant for the life of the process.
const char* StatusMessageText(StatusCode code);

// Code of the table entry at a zero-based index below kStatusMessageCount.
StatusCode StatusMessageTableCode(int index);

}  // namespace qen
