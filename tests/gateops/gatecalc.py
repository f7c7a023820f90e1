"""Independent calculation of gate operations for the tests' cases.

Works each case under cases/ out from the operating rules as documented (flow series and
inflow laid on the simulation step, the starting storage, the gate rules, the outflow and
the transfer at every step, the return to the model step and the level at the largest
storage) and writes what the engine must produce: expected.csv, the diagnostic file, and
expected_model.txt, the outflow and transfer on the model step with the largest storage and
its level. It knows nothing of the engine's code. The engine works in single precision, so
every operation here is rounded to single precision in the documented order (f32 below);
the one-dimensional curve look-up works in double and rounds its result.

A case folder holds gates.ctl (the control file, "@DIR@/" standing for the case folder),
the files it names, and run.txt: the model time increment (h) and the starting drawdown on
the first line, the inflow ordinates on the second.

Standard library only. Run: python3 gatecalc.py   (rewrites every case's expected files)
"""
import math
import os
import struct
import sys

FLT_MIN = 1.1754944e-38


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def shortest(v):
    """The shortest decimal text that reads back as the same single-precision value, in
    plain or exponent form, whichever is shorter (plain on a tie)."""
    v = f32(v)
    if v == 0.0:
        return "-0" if math.copysign(1.0, v) < 0 else "0"
    for digits in range(1, 10):
        text = "%.*e" % (digits - 1, v)
        if f32(float(text)) == v:
            break
    mantissa, _, exponent = text.partition("e")
    e = int(exponent)
    sign = "-" if mantissa.startswith("-") else ""
    figures = mantissa.lstrip("-").replace(".", "")
    sci = sign + figures[0] + ("." + figures[1:] if len(figures) > 1 else "") + "e" + ("-" if e < 0 else "+") + \
        "%02d" % abs(e)
    point = e + 1
    if point <= 0:
        plain = sign + "0." + "0" * (-point) + figures
    elif point >= len(figures):
        plain = sign + figures + "0" * (point - len(figures))
    else:
        plain = sign + figures[:point] + "." + figures[point:]
    return plain if len(plain) <= len(sci) else sci


# --- look-ups -------------------------------------------------------------------------------

def linterp(X, Y, x):
    n = len(X)
    if n < 2:
        return 0.0, 1
    if any(X[i] > X[i + 1] for i in range(n - 1)):
        return Y[0], 1
    if not x > X[0]:
        if abs(X[1] - X[0]) <= FLT_MIN:
            return Y[0], 0
        return f32(Y[0] - (X[0] - x) * (Y[1] - Y[0]) / (X[1] - X[0])), 0
    if not x < X[-1]:
        if abs(X[-1] - X[-2]) <= FLT_MIN:
            return Y[-1], 0
        return f32(Y[-1] + (x - X[-1]) * (Y[-1] - Y[-2]) / (X[-1] - X[-2])), 0
    i = 1
    while not X[i] > x:
        i += 1
    if abs(X[i] - X[i - 1]) < FLT_MIN:
        return Y[i], 0
    return f32(Y[i] + (Y[i - 1] - Y[i]) * (X[i] - x) / (X[i] - X[i - 1])), 0


class Bracket:
    def __init__(self):
        self.lo = 0


def bracket(b, V, v):
    """Bracket (lo, lo + 1), numbered from 1; above the table the last one found stays (the
    last interval when none was found yet)."""
    if v <= V[0]:
        b.lo = 1
        return 0
    if v <= V[-1]:
        b.lo = max(i for i in range(1, len(V) + 1) if V[i - 1] < v)
        return 0
    if b.lo == 0:
        b.lo = len(V) - 1
    return 2


def z_at(Z, i, j):
    return Z[i - 1][j - 1]


def linterp_2d(bx, by, X, Y, Z, x, y):
    if len(X) < 2 or len(Y) < 2:
        return 0.0, 1
    err = bracket(bx, X, x)
    trial = Bracket()
    trial.lo = by.lo
    if bracket(trial, Y, y) == 2:
        return None, 2
    by.lo = trial.lo
    i1, i2, j1, j2 = bx.lo, bx.lo + 1, by.lo, by.lo + 1
    y1, y2 = Y[j1 - 1], Y[j2 - 1]
    z1 = f32(z_at(Z, i1, j1) + f32(f32(f32(z_at(Z, i1, j2) - z_at(Z, i1, j1)) * f32(y - y1)) / f32(y2 - y1)))
    z2 = f32(z_at(Z, i2, j1) + f32(f32(f32(z_at(Z, i2, j2) - z_at(Z, i2, j1)) * f32(y - y1)) / f32(y2 - y1)))
    x1, x2 = X[i1 - 1], X[i2 - 1]
    return f32(z1 + f32(f32(f32(x - x1) * f32(z2 - z1)) / f32(x2 - x1))), err


def linterp_2d_y(bx, X, Y, Z, x, z):
    if len(X) < 2 or len(Y) < 2:
        return 0.0, 1
    err = bracket(bx, X, x)
    i1, i2 = bx.lo, bx.lo + 1
    w = f32(f32(x - X[i1 - 1]) / f32(X[i2 - 1] - X[i1 - 1]))
    c = [f32(z_at(Z, i1, j) + f32(w * f32(z_at(Z, i2, j) - z_at(Z, i1, j)))) for j in range(1, len(Y) + 1)]
    ny = len(Y)
    chosen = ny
    for j in range(2, ny + 1):
        if (j == 2 and z <= c[0]) or (c[j - 2] < z <= c[j - 1]):
            chosen = j
            break
    j = chosen
    if abs(f32(c[j - 1] - c[j - 2])) >= f32(0.001):
        y = f32(Y[j - 2] + f32(f32(f32(z - c[j - 2]) * f32(Y[j - 1] - Y[j - 2])) / f32(c[j - 1] - c[j - 2])))
    else:
        y = Y[j - 1]
    return y, err


def linearinterpolate(X, Y, x, previous):
    if x < X[0]:
        return -99.9, 1
    if x > X[-1]:
        return -99.9, 2
    for i in range(len(X) - 1):
        if X[i] <= x <= X[i + 1]:
            return f32(Y[i] + f32(f32(f32(x - X[i]) * f32(Y[i + 1] - Y[i])) / f32(X[i + 1] - X[i]))), 0
    return previous, 0


# --- the files --------------------------------------------------------------------------------

def lines_of(path):
    with open(path, encoding="latin-1") as f:
        return [line.rstrip("\n").rstrip("\r") for line in f]


def first_values(line, n):
    tokens = line.replace(",", " ").split()
    return [float(t) for t in tokens[:n]]


def read_data_file(path):
    lines = lines_of(path)
    k = 1  # after the title
    d = {}
    for key in ("step", "sfsl", "prerelease", "transfers"):
        d[key] = f32(first_values(lines[k], 1)[0])
        k += 1
    d["limit"], d["reduced"], d["lower"] = -99.0, 0.0, -99.0
    if lines[k].startswith("TRANSFER LIMIT:"):
        d["limit"], d["reduced"] = [f32(v) for v in first_values(lines[k][15:], 2)]
        k += 1
    if lines[k].startswith("STORAGE LOWER LIMIT:"):
        d["lower"] = f32(first_values(lines[k][20:], 1)[0])
        k += 1
    nsd, ngo, nlo, nse = [int(first_values(lines[k + i], 1)[0]) for i in range(4)]
    k += 4
    d["opentime"] = d["trigger"] = 0.0
    d["openings"] = []
    if ngo > 1:
        d["opentime"] = f32(first_values(lines[k], 1)[0])
        d["trigger"] = f32(first_values(lines[k + 1], 1)[0])
        d["openings"] = [f32(v) for v in first_values(lines[k + 2], ngo)]
        k += 3
    rows = [[f32(v) for v in first_values(lines[k + r], ngo + 1)] for r in range(nsd)]
    k += nsd
    d["storages"] = [r[0] for r in rows]
    d["discharges"] = [r[1:] for r in rows]  # [row][opening]
    d["ngo"] = ngo
    pairs = [[f32(v) for v in first_values(lines[k + r], 2)] for r in range(nlo)]
    k += nlo
    d["level_x"] = [p[0] for p in pairs]
    d["level_y"] = [p[1] for p in pairs]
    pairs = [[f32(v) for v in first_values(lines[k + r], 2)] for r in range(nse)]
    d["elev"] = [p[0] for p in pairs]
    d["elev_storage"] = [p[1] for p in pairs]
    return d


def read_control(case):
    lines = [line.replace("@DIR@", case) for line in lines_of(os.path.join(case, "gates.ctl"))]
    n = int(lines[1].split()[0])
    storages = []
    k = 2
    for _ in range(n):
        storages.append((lines[k].rstrip(), read_data_file(lines[k + 1].strip())))
        k += 2
    nflow, flowstep, nflowtimes = int(first_values(lines[k], 1)[0]), f32(first_values(lines[k + 1], 1)[0]), \
        int(first_values(lines[k + 2], 1)[0])
    k += 3
    flows = []
    for _ in range(nflow):
        fl = lines_of(lines[k].strip())
        flows.append((fl[0][:50].rstrip(), fl[1][:50].rstrip(), [f32(float(v.split()[0])) for v in fl[2:2 + nflowtimes]]))
        k += 1
    recorded = None
    if k < len(lines) and lines[k].strip():
        nrec, recstep, nrectimes = int(first_values(lines[k], 1)[0]), f32(first_values(lines[k + 1], 1)[0]), \
            int(first_values(lines[k + 2], 1)[0])
        k += 3
        files = []
        for _ in range(nrec):
            rl = lines_of(lines[k].strip())
            files.append((rl[0][:50].rstrip(), [[f32(v) for v in first_values(r, 2)] for r in rl[1:1 + nrectimes]]))
            k += 1
        recorded = (recstep, files)
    return storages, (flowstep, flows), recorded


# --- the operation ----------------------------------------------------------------------------

def nint(x):
    return int(math.floor(x + 0.5)) if x >= 0 else -int(math.floor(-x + 0.5))


def lay(series, per, ratio, length):
    out = [0.0] * length
    k = 0
    for t in range(len(series) - 1):
        for j in range(per):
            if k < length:
                out[k] = f32(series[t] + f32(f32(f32(j) * f32(series[t + 1] - series[t])) / ratio))
            k += 1
    return out, min(k, length)


def operate(name, d, flowdata, recorded, dt_h, drawdown, inflow):
    NT = len(inflow)
    dm, ds = nint(dt_h * 60.0), nint(d["step"])
    if dm % ds != 0:
        return None
    r = dm // ds
    nsim = r * (NT - 1) + 1
    flowstep, flows = flowdata
    df = nint(flowstep * 60.0)
    rf = f32(df / ds)
    nflowtimes = len(flows[0][2]) if flows else 0
    Lf = int(math.trunc(f32(f32(flowstep / f32(d["step"] / 60.0)) * nflowtimes))) if flows else 0
    sum_in, sum_out, sum_down = [0.0] * Lf, [0.0] * Lf, [0.0] * Lf
    for into, out_of, series in flows:
        laid, _ = lay(series, int(math.trunc(rf)), rf, Lf)
        for k in range(Lf):
            if into == name:
                sum_in[k] = f32(sum_in[k] + laid[k])
                if out_of == "Downstream":
                    sum_down[k] = f32(sum_down[k] + laid[k])
            if out_of == name:
                sum_out[k] = f32(sum_out[k] + laid[k])

    rec = None
    if recorded is not None:
        recstep, files = recorded
        found = [rows for rname, rows in files if rname == name]
        if found:
            rows = found[-1]
            dr = nint(recstep * 60.0)
            rr = f32(dr / ds)
            Lr = int(math.trunc(f32(f32(rr * (NT - 1)) + 1.0)))
            q, covered = lay([row[0] for row in rows], int(math.trunc(rr)), rr, Lr)
            g, _ = lay([row[1] for row in rows], int(math.trunc(rr)), rr, Lr)
            rec = (q, g, covered)

    qsimin, simtime = [], []
    for t in range(NT - 1):
        for j in range(r):
            qsimin.append(f32(inflow[t] + f32(f32(f32(j) * f32(inflow[t + 1] - inflow[t])) / f32(r))))
            simtime.append(f32(f32(t * dm) + f32(j * d["step"])))
    qsimin.append(inflow[-1])
    simtime.append(f32(nsim * d["step"]))

    S = f32(f32(d["sfsl"] + drawdown) - d["prerelease"])
    if d["lower"] > S:
        S = d["lower"]
    gate_open = limit = largest = 0.0
    smax = 0.0
    triggered = reduced = False
    gated = d["ngo"] != 1
    gmax = d["openings"][-1] if gated else 0.0
    rho = f32(gmax / f32(d["opentime"] / d["step"])) if gated else 0.0
    bx_limit, bx, by = Bracket(), Bracket(), Bracket()
    O = 0.0
    rule_opening = 0.0
    csv = ["iTime,waterLevel,qSimIn(iTime),qSimOut(iTime),SRes,gate_open,transfers,gate_opening_limit,"
           "SumInflow(cumecs),SumOutflow(cumecs),SumDownstream(cumecs)"]
    qsimout, qtrans = [], []
    step_s = f32(60.0 * d["step"])
    for i in range(1, nsim + 1):
        si, so, sd = (sum_in[i - 1], sum_out[i - 1], sum_down[i - 1]) if i <= Lf else (0.0, 0.0, 0.0)
        qin = qsimin[i - 1]
        if gate_open < gmax:
            limit, _ = linterp_2d_y(bx_limit, d["storages"], d["openings"], d["discharges"], S, qin)
        else:
            limit = gmax
        level, _ = linterp(d["elev_storage"], d["elev"], S)
        if gated:
            if not triggered and level > d["trigger"]:
                triggered = True
            if triggered:
                limit = max(limit, largest)
                if not d["level_x"]:
                    gate_open = min(f32(gate_open + rho), gmax, limit)
                else:
                    rule_opening, status = linearinterpolate(d["level_x"], d["level_y"], level, rule_opening)
                    if status == 2:
                        gate_open = min(gmax, f32(gmax + rho))
                    elif status == 1:
                        gate_open = 0.0
                        triggered = False
                    else:
                        gate_open = min(f32(rule_opening + rho), gmax)
                largest = max(largest, gate_open)
            z, _ = linterp_2d(bx, by, d["storages"], d["openings"], d["discharges"], S, gate_open)
            if z is not None:
                O = z
            O = max(O, 0.0)
        else:
            if S >= d["storages"][0]:
                column = [row[0] for row in d["discharges"]]
                O, status = linearinterpolate(d["storages"], column, S, O)
                if status == 2:
                    # Above the table the last segment carries on.
                    X, Y = d["storages"], column
                    O = f32(Y[-1] + f32(f32(f32(S - X[-1]) * f32(Y[-1] - Y[-2])) / f32(X[-1] - X[-2])))
            else:
                O = 0.0
            if O > 0:
                triggered = True
        out = max(O, 0.0)
        X = 0.0 if not triggered else (d["reduced"] if reduced else d["transfers"])
        A = f32(f32(S / step_s) + qin)
        if out <= A:
            if X > 0 and f32(A - out) < X:
                X = max(f32(f32(f32(S / step_s) + qin) - out), 0.0)
        else:
            out = max(A, 0.0)
            X = 0.0
        if not reduced and d["limit"] >= 0 and d["limit"] < f32(X + out):
            X = max(min(X, max(f32(d["limit"] - out), 0.0)), d["reduced"])
            reduced = True
        if rec is not None and i <= rec[2]:
            out = rec[0][i - 1]
            gate_open = rec[1][i - 1]
        net = f32(f32(f32(f32(si + qin) - out) - X) - so)
        S = f32(S + f32(f32(net * d["step"]) * 60.0))
        if S <= 0:
            S = 0.0
        qsimout.append(out)
        qtrans.append(f32(sd + X))
        smax = max(smax, S)
        csv.append(",".join([str(i)] + [shortest(v) for v in (level, qin, out, S, gate_open, X, limit, si, so, sd)]))

    Q, T = [], []
    for i in range(1, NT + 1):
        t = f32(f32(f32(i - 1) * dt_h) * 60.0)
        q, s1 = linearinterpolate(simtime, qsimout, t, 0.0)
        x, s2 = linearinterpolate(simtime, qtrans, t, 0.0)
        assert s1 == 0 and s2 == 0
        Q.append(q)
        T.append(x)
    level, _ = linterp(d["elev_storage"], d["elev"], smax)
    return csv, Q, T, smax, level


def run_case(case):
    storages, flowdata, recorded = read_control(case)
    first, second = lines_of(os.path.join(case, "run.txt"))[:2]
    dt_h, drawdown = [f32(float(v)) for v in first.split()[:2]]
    inflow = [f32(float(v)) for v in second.split()]
    name, d = storages[0]
    result = operate(name, d, flowdata, recorded, dt_h, drawdown, inflow)
    with open(os.path.join(case, "expected.csv"), "w", newline="\n") as f:
        if result is not None:
            f.write("\n".join(result[0]) + "\n")
    with open(os.path.join(case, "expected_model.txt"), "w", newline="\n") as f:
        if result is None:
            f.write("refused\n")
        else:
            _, Q, T, smax, level = result
            f.write("outflow " + " ".join(shortest(v) for v in Q) + "\n")
            f.write("transfer " + " ".join(shortest(v) for v in T) + "\n")
            f.write("largest " + shortest(smax) + "\n")
            f.write("level " + shortest(level) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    cases = os.path.join(here, "cases")
    for name in sorted(os.listdir(cases)):
        run_case(os.path.join(cases, name))
        print("wrote", name)


if __name__ == "__main__":
    sys.exit(main())
