"""planete.dask on a dask.distributed LocalCluster of two worker processes
(no dashboard): 10^6 instants equal, in every byte, to one process, the
blocks shown to have run in both workers by their process ids; Dask arrays
as a grid of instants by places and Dask dataframes through map_partitions,
equal to the numpy functions; events and the almanac of far years computed
in the workers, equal to planete.to_frame of one call. Every wait has a
timeout, so a stuck cluster fails instead of hanging."""

import os

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
import pandas as pd
import pytest
from conftest import CLUJ, assert_same_bytes

import planete
import planete.dask as pdask

WAIT = 240  # seconds: a guard against a stuck cluster, never a measure
COUNT = 1_000_000


@pytest.fixture(scope="module")
def client():
    from distributed import Client, LocalCluster

    cluster = LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None, timeout=WAIT, memory_limit=0
    )
    with Client(cluster, timeout=WAIT) as c:
        c.wait_for_workers(2, timeout=WAIT)
        yield c
    cluster.close(timeout=WAIT)


def test_a_million_instants_on_two_workers(client):
    from distributed import wait

    jd = 2451545.0 + np.linspace(-36525.0 * 40, 36525.0 * 40, COUNT)
    jd[::50_000] = 4.2e7  # faulted instants among them
    lazy = pdask.positions(da.from_array(jd, chunks=COUNT // 20))
    assert lazy.dtype == planete.POSITION_DTYPE and lazy.chunks == ((COUNT // 20,) * 20,)
    persisted = client.persist(lazy)
    done = wait(persisted, timeout=WAIT)
    assert not done.not_done
    # Which worker holds each block, and the process id of each worker.
    holders = client.who_has(persisted)
    pids = client.run(os.getpid)
    assert len(pids) == 2 and os.getpid() not in pids.values()
    ran_in = {pids[address] for addresses in holders.values() for address in addresses}
    print(f"blocks held by worker processes {sorted(ran_in)} of {sorted(pids.values())}")
    assert ran_in == set(pids.values())
    got = client.compute(persisted).result(timeout=WAIT)
    assert_same_bytes(got, planete.positions(jd), "a million instants on the cluster")
    assert (got["fault"] != 0).sum() == 20


def test_a_grid_of_instants_by_places():
    jd = 2461397.0 + np.arange(400.0)[:, None] / 24
    lat = np.linspace(-80.0, 80.0, 30)[None, :]
    lazy = pdask.observe(da.from_array(jd, chunks=(100, 1)), da.from_array(lat, chunks=(1, 10)), 23.59, 360.0)
    assert lazy.shape == (400, 30) and lazy.dtype == planete.OBSERVE_DTYPE
    with dask.config.set(scheduler="threads"):
        got = lazy.compute()
    assert_same_bytes(got, planete.observe(jd, lat, 23.59, 360.0), "the grid")


def test_dataframes_through_map_partitions():
    frame = pd.DataFrame({"jd": 2461397.0 + np.arange(1000.0) / 7, "lat": np.linspace(-60, 60, 1000), "lon": 23.59})
    lazy_frame = dd.from_pandas(frame, npartitions=4)
    with dask.config.set(scheduler="threads"):
        places = pdask.positions(lazy_frame["jd"]).compute()
        sky = pdask.observe(lazy_frame["jd"], lazy_frame["lat"], lazy_frame["lon"]).compute()
        phase = pdask.phases(lazy_frame["jd"]).compute()
    pd.testing.assert_frame_equal(places, pd.DataFrame(planete.columns(planete.positions(frame["jd"].to_numpy()))))
    wanted = planete.observe(frame["jd"].to_numpy(), frame["lat"].to_numpy(), frame["lon"].to_numpy())
    pd.testing.assert_frame_equal(sky, pd.DataFrame(planete.columns(wanted)))
    pd.testing.assert_frame_equal(phase, pd.DataFrame(planete.columns(planete.phases(frame["jd"].to_numpy()))))


def test_day_events_by_chunks_of_days():
    days = np.arange(np.datetime64("2026-01-01"), np.datetime64("2026-03-01"))
    lazy = pdask.day_events(da.from_array(days, chunks=13), *CLUJ[:2], 2, height=CLUJ[2])
    with dask.config.set(scheduler="threads"):
        got = lazy.compute()
    wanted = planete.to_frame(planete.day_events(days, *CLUJ[:2], 2, height=CLUJ[2]))
    pd.testing.assert_frame_equal(got.reset_index(drop=True), wanted)


def test_events_of_far_years_on_two_workers(client):
    # Outside pandas's datetimes of 1677-2262: Period columns made in the
    # workers, and a day stopped by a fault among them.
    days = np.array(
        ["-1000-03-01", "1600-06-01", "2300-09-01", "30000-12-01", "112000-01-01", "1500-01-01"], dtype="M8[D]"
    )
    lazy = pdask.day_events(da.from_array(days, chunks=2), *CLUJ[:2], 2, height=CLUJ[2])
    got = client.compute(lazy).result(timeout=WAIT)
    wanted = planete.to_frame(planete.day_events(days, *CLUJ[:2], 2, height=CLUJ[2]))
    pd.testing.assert_frame_equal(got.reset_index(drop=True), wanted)
    assert (got["kind"] == "fault").sum() == 1 and str(got["ut"].dtype) == "period[S]"
    start = planete.julian_day(-1000, 1, 1)
    span = pdask.almanac(start, start + 2000.0, part_days=500)
    got = client.compute(span).result(timeout=WAIT)
    pd.testing.assert_frame_equal(got.reset_index(drop=True), planete.to_frame(planete.almanac(start, start + 2000.0)))


def test_a_fault_raised_in_a_worker_reaches_the_client(client):
    lazy = pdask.positions(da.from_array(np.array([2451545.0, 4.2e7]), chunks=1), errors="raise")
    with pytest.raises(planete.FloatingFault) as caught:
        client.compute(lazy).result(timeout=WAIT)
    assert caught.value.number in (200, 205, 207)


def test_fields_keep_only_what_is_read(client):
    """fields= makes blocks of the named fields alone, packed: the same values
    as the whole result's, a fraction of its bytes through the cluster."""
    jd = 2451545.0 + np.linspace(-36525.0, 36525.0, 20_000)
    jd[::5_000] = 4.2e7
    fields = ["ra_hours", "dec_degrees", "fault"]
    lazy = pdask.positions(da.from_array(jd, chunks=5_000), fields=fields)
    assert lazy.dtype.names == tuple(fields) and lazy.dtype.itemsize == 2 * 9 * 8 + 4
    got = client.compute(lazy).result(timeout=WAIT)
    whole = planete.positions(jd)
    for name in fields:
        np.testing.assert_array_equal(got[name], whole[name])
    assert got.nbytes * 2 < whole.nbytes

    frame = pd.DataFrame({"jd": 2461397.0 + np.arange(100.0) / 7, "lat": 46.77, "lon": 23.59})
    lazy_frame = dd.from_pandas(frame, npartitions=3)
    with dask.config.set(scheduler="threads"):
        sky = pdask.observe(lazy_frame["jd"], lazy_frame["lat"], lazy_frame["lon"], fields="altitude_degrees")
        got_frame = sky.compute()
    wanted = planete.observe(frame["jd"].to_numpy(), 46.77, 23.59)
    assert list(got_frame.columns) == [f"{b}_altitude_degrees" for b in planete.BODIES]
    np.testing.assert_array_equal(got_frame.to_numpy(), wanted["altitude_degrees"])

    days = np.arange(np.datetime64("2026-01-01"), np.datetime64("2026-01-11"))
    with dask.config.set(scheduler="threads"):
        events = pdask.day_events(da.from_array(days, chunks=4), *CLUJ[:2], 2, fields=["jd", "body"]).compute()
    assert list(events.columns) == ["jd", "body"]
    whole_events = planete.day_events(days, *CLUJ[:2], 2)
    np.testing.assert_array_equal(events["jd"].to_numpy(), whole_events["jd"])

    for wrong in (["ra_hours", "no_such"], [], ["jd", "jd"]):
        with pytest.raises(ValueError, match="fields"):
            pdask.positions(da.from_array(jd, chunks=5_000), fields=wrong)
    with pytest.raises(ValueError, match="the fields of this result are .*altitude_degrees"):
        pdask.observe(da.from_array(jd, chunks=5_000), 46.77, 23.59, fields=["ra_hours"])
