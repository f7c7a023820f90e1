// Readers of the gate-operation files: the control file and the data, flow and
// recorded-gate files it names.
#pragma once

#include <string>
#include <vector>

#include "state/job.h"

namespace kova::gateops {

// Reads the control file that the parameter file names and every file it lists, and
// reports in the output file which storages are gate-operated. Sets errorFlag on failure.
void readgateopsdata(state::Job& job);

// The control file at `path` and, through the readers below, every file it names.
void read_multi_generic_gateops(state::Job& job, const std::string& path);

// One file each, into entry i, f or r (from 1). Each sets errorFlag on failure.
void readgateopsdatageneric(state::Job& job, const std::string& path, int i);
void readflows(state::Job& job, const std::string& path, int f);
void readrecordedgates(state::Job& job, const std::string& path, int r);

// The control file and every file it names (each also with "\" taken as "/"), read before
// the job writes anything so that no output can be one of them. Whatever the control file
// does not hold is left out: the reader reports it later.
std::vector<std::string> gateOpsInputFiles(const std::string& controlPath);

// The per-storage entries for n gated storages, released first.
void allocate_gateops_arrays(state::Job& job, int n);
void allocateflowsarrays(state::Job& job);
void allocaterecordedgatearrays(state::Job& job);
void deallocate_gateops_arrays(state::Job& job);

}  // namespace kova::gateops
