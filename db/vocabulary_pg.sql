-- The portable vocabulary on PostgreSQL. SQLite registers the same names in C++ on every
-- connection, so the module's statements read the same on both.
CREATE SCHEMA IF NOT EXISTS vorta;

-- The server's wall clock in the zone the server gives the session (the module never sets
-- one), cut to the second: LOCALTIMESTAMP(0) would round up to half a second ahead.
CREATE OR REPLACE FUNCTION vorta.sysdate() RETURNS TIMESTAMP(0) LANGUAGE sql STABLE
AS $$ SELECT date_trunc('second', LOCALTIMESTAMP) $$;

CREATE OR REPLACE FUNCTION vorta.db_user() RETURNS TEXT LANGUAGE sql STABLE
AS $$ SELECT upper(session_user::text) $$;

CREATE OR REPLACE FUNCTION vorta.trunc_day(d TIMESTAMP) RETURNS TIMESTAMP(0) LANGUAGE sql IMMUTABLE
AS $$ SELECT date_trunc('day', d)::timestamp(0) $$;

CREATE OR REPLACE FUNCTION vorta.add_days(d TIMESTAMP, n DOUBLE PRECISION) RETURNS TIMESTAMP(0) LANGUAGE sql IMMUTABLE
AS $$ SELECT (d + make_interval(days => trunc(n)::int) + make_interval(secs => round(((n - trunc(n)) * 86400)::numeric)::double precision))::timestamp(0) $$;

CREATE OR REPLACE FUNCTION vorta.add_months(d TIMESTAMP, n INTEGER) RETURNS TIMESTAMP(0) LANGUAGE sql IMMUTABLE
AS $$ SELECT (d + make_interval(months => n))::timestamp(0) $$;

CREATE OR REPLACE FUNCTION vorta.first_day(d TIMESTAMP) RETURNS TIMESTAMP(0) LANGUAGE sql IMMUTABLE
AS $$ SELECT date_trunc('month', d)::timestamp(0) $$;

CREATE OR REPLACE FUNCTION vorta.last_day(d TIMESTAMP) RETURNS TIMESTAMP(0) LANGUAGE sql IMMUTABLE
AS $$ SELECT (date_trunc('month', d) + interval '1 month' - interval '1 day')::timestamp(0) $$;

CREATE OR REPLACE FUNCTION vorta.year_of(d TIMESTAMP) RETURNS INTEGER LANGUAGE sql IMMUTABLE
AS $$ SELECT extract(year FROM d)::integer $$;

CREATE OR REPLACE FUNCTION vorta.session_get(name TEXT) RETURNS TEXT LANGUAGE sql STABLE
AS $$ SELECT NULLIF(current_setting('vorta.' || lower(name), true), '') $$;

CREATE OR REPLACE FUNCTION vorta.session_set(name TEXT, value TEXT) RETURNS TEXT LANGUAGE sql VOLATILE
AS $$ SELECT set_config('vorta.' || lower(name), COALESCE(value, ''), false) $$;

CREATE OR REPLACE FUNCTION vorta.raise_error(message TEXT) RETURNS TEXT LANGUAGE plpgsql VOLATILE
AS $$ BEGIN RAISE EXCEPTION '%', message; END $$;
