-- The school's database. Ids are numbered by the engine and never reused. Truth values are -1
-- and 0. Date numbers (yyyymmdd) are INTEGER, date keys and times are TEXT. Every text column
-- compares without regard to case, as the statements and rules of the program expect.

CREATE TABLE Customers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  first_name TEXT COLLATE NOCASE,
  last_name TEXT COLLATE NOCASE,
  Date_of_Birth TEXT COLLATE NOCASE,
  medical INTEGER DEFAULT 0,
  insurance INTEGER DEFAULT 0,
  comments TEXT COLLATE NOCASE,
  traininglevel INTEGER,
  address TEXT COLLATE NOCASE,
  country TEXT COLLATE NOCASE,
  telephone TEXT COLLATE NOCASE,
  email_address TEXT COLLATE NOCASE,
  hotel TEXT COLLATE NOCASE,
  room TEXT COLLATE NOCASE,
  emergencyname TEXT COLLATE NOCASE,
  emergencyaddress TEXT COLLATE NOCASE,
  emergencycountry TEXT COLLATE NOCASE,
  emergencytelephone TEXT COLLATE NOCASE,
  emergencyemail_address TEXT COLLATE NOCASE,
  photo BLOB,
  filename TEXT COLLATE NOCASE
);
CREATE INDEX idx_customers_traininglevel ON Customers (traininglevel);
CREATE INDEX idx_customers_last_name ON Customers (last_name);
-- The search reads only these columns; walking this index never touches photo pages.
CREATE INDEX idx_customers_search ON Customers (last_name, first_name, Date_of_Birth, country);

CREATE TABLE countries (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  country TEXT COLLATE NOCASE
);

CREATE TABLE agencies (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE,
  fullname TEXT COLLATE NOCASE,
  show INTEGER DEFAULT 0
);

CREATE TABLE courses (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE,
  agency INTEGER
);
CREATE INDEX idx_courses_agency ON courses (agency);

CREATE TABLE Student_Courses (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  Course_ID INTEGER,
  Instructor_ID INTEGER,
  Date_Started INTEGER,
  date_signedoff INTEGER DEFAULT 99999999,
  closed INTEGER DEFAULT 0,
  Student_ID INTEGER
);
CREATE INDEX idx_student_courses_course ON Student_Courses (Course_ID);
CREATE INDEX idx_student_courses_instructor ON Student_Courses (Instructor_ID);
CREATE INDEX idx_student_courses_student ON Student_Courses (Student_ID);
CREATE INDEX idx_student_courses_started ON Student_Courses (Date_Started);
CREATE INDEX idx_student_courses_signedoff ON Student_Courses (date_signedoff);

CREATE TABLE student_courses_students (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  student_courses_id INTEGER,
  student_id INTEGER,
  name TEXT COLLATE NOCASE,
  signedoff INTEGER DEFAULT 0
);
CREATE INDEX idx_scs_run ON student_courses_students (student_courses_id);
CREATE INDEX idx_scs_student ON student_courses_students (student_id);

CREATE TABLE staff (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  first_name TEXT COLLATE NOCASE,
  last_name TEXT COLLATE NOCASE,
  date_of_birth TEXT COLLATE NOCASE,
  medical INTEGER DEFAULT 0,
  OnStaff INTEGER DEFAULT 0,
  Freelance INTEGER DEFAULT 0,
  type INTEGER,
  insurance TEXT COLLATE NOCASE,
  comments TEXT COLLATE NOCASE,
  address TEXT COLLATE NOCASE,
  country TEXT COLLATE NOCASE,
  telephone TEXT COLLATE NOCASE,
  email_address TEXT COLLATE NOCASE,
  emergencyname TEXT COLLATE NOCASE,
  emergencyaddress TEXT COLLATE NOCASE,
  emergencycountry TEXT COLLATE NOCASE,
  emergencytelephone TEXT COLLATE NOCASE,
  emergencyemail_address TEXT COLLATE NOCASE,
  Agency_No TEXT COLLATE NOCASE,
  photo BLOB,
  filename TEXT COLLATE NOCASE
);
CREATE INDEX idx_staff_type ON staff (type);

CREATE TABLE staff_types (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT COLLATE NOCASE,
  trip_role INTEGER
);
CREATE INDEX idx_staff_types_trip_role ON staff_types (trip_role);

CREATE TABLE trip_roles (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  role TEXT COLLATE NOCASE
);

CREATE TABLE staff_agencies (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  staff_id INTEGER,
  agency_id INTEGER,
  agency_no TEXT COLLATE NOCASE
);
CREATE INDEX idx_staff_agencies_staff ON staff_agencies (staff_id);
CREATE INDEX idx_staff_agencies_agency ON staff_agencies (agency_id);

CREATE TABLE staff_qualifications (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  staff_id INTEGER,
  course_id INTEGER
);
CREATE INDEX idx_staff_qualifications_staff ON staff_qualifications (staff_id);
CREATE INDEX idx_staff_qualifications_course ON staff_qualifications (course_id);

CREATE TABLE dives (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  date TEXT COLLATE NOCASE,
  time TEXT COLLATE NOCASE,
  trip_type INTEGER,
  nodives INTEGER,
  divesite1 INTEGER,
  divesite2 INTEGER,
  divesite3 INTEGER,
  divesite4 INTEGER,
  oxygen INTEGER DEFAULT 0,
  firstaid INTEGER DEFAULT 0,
  food INTEGER DEFAULT 0,
  drink INTEGER DEFAULT 0,
  departed_base TEXT COLLATE NOCASE,
  arrived_base TEXT COLLATE NOCASE,
  arrived1 TEXT COLLATE NOCASE,
  departed1 TEXT COLLATE NOCASE,
  arrived2 TEXT COLLATE NOCASE,
  departed2 TEXT COLLATE NOCASE,
  arrived3 TEXT COLLATE NOCASE,
  departed3 TEXT COLLATE NOCASE,
  arrived4 TEXT COLLATE NOCASE,
  departed4 TEXT COLLATE NOCASE,
  "current1" INTEGER,
  "current2" INTEGER,
  "current3" INTEGER,
  "current4" INTEGER,
  Visibility1 INTEGER,
  Visibility2 INTEGER,
  Visibility3 INTEGER,
  Visibility4 INTEGER
);
CREATE INDEX idx_dives_trip ON dives (date, time, trip_type);
CREATE INDEX idx_dives_trip_type ON dives (trip_type);
CREATE INDEX idx_dives_site1 ON dives (divesite1);
CREATE INDEX idx_dives_site2 ON dives (divesite2);
CREATE INDEX idx_dives_site3 ON dives (divesite3);
CREATE INDEX idx_dives_site4 ON dives (divesite4);

CREATE TABLE trip_types (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT COLLATE NOCASE,
  listorder INTEGER
);

CREATE TABLE triplist (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  dive_id INTEGER,
  name TEXT COLLATE NOCASE,
  role TEXT COLLATE NOCASE,
  tanks INTEGER,
  "group" INTEGER DEFAULT 99,
  diver_id INTEGER DEFAULT -1,
  staff_id INTEGER DEFAULT -1
);
CREATE INDEX idx_triplist_dive ON triplist (dive_id);
CREATE INDEX idx_triplist_diver ON triplist (diver_id);
CREATE INDEX idx_triplist_staff ON triplist (staff_id);

CREATE TABLE triplist_dive_details (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  triplist_id INTEGER,
  dive_number INTEGER,
  dived INTEGER DEFAULT 0,
  time_in TEXT COLLATE NOCASE,
  time_out TEXT COLLATE NOCASE,
  max_depth NUMERIC,
  air_in REAL DEFAULT 0,
  air_out REAL DEFAULT 0
);
CREATE INDEX idx_triplist_dive_details_entry ON triplist_dive_details (triplist_id);

CREATE TABLE triplist_gasmixes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  triplist_id INTEGER,
  dive_id INTEGER,
  o2mix REAL,
  n2mix REAL,
  hemix REAL
);
CREATE INDEX idx_triplist_gasmixes_entry ON triplist_gasmixes (triplist_id);
CREATE INDEX idx_triplist_gasmixes_dive ON triplist_gasmixes (dive_id);

CREATE TABLE triplist_equipment (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  triplist_id INTEGER,
  equipment_id INTEGER,
  dive_id INTEGER
);
CREATE INDEX idx_triplist_equipment_entry ON triplist_equipment (triplist_id);
CREATE INDEX idx_triplist_equipment_item ON triplist_equipment (equipment_id);
CREATE INDEX idx_triplist_equipment_dive ON triplist_equipment (dive_id);

CREATE TABLE dive_sites (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE,
  location TEXT COLLATE NOCASE,
  country TEXT COLLATE NOCASE,
  gps TEXT COLLATE NOCASE,
  max_depth NUMERIC,
  ave_depth NUMERIC,
  ave_vis NUMERIC,
  difficulty INTEGER,
  "current" INTEGER,
  comments TEXT COLLATE NOCASE,
  map BLOB,
  mapfilename TEXT COLLATE NOCASE
);
CREATE INDEX idx_dive_sites_place ON dive_sites (country, location, name);

CREATE TABLE dive_sites_photos (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  dive_sites_id INTEGER,
  photo BLOB,
  photo_filename TEXT COLLATE NOCASE
);
CREATE INDEX idx_dive_sites_photos_site ON dive_sites_photos (dive_sites_id);

CREATE TABLE Equipment_type (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT COLLATE NOCASE,
  colorder INTEGER,
  hidden INTEGER DEFAULT 0
);

CREATE TABLE Equipment_Stock (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  equipment_type INTEGER,
  model TEXT COLLATE NOCASE,
  shop_id TEXT COLLATE NOCASE,
  onhire INTEGER DEFAULT 0,
  onlend INTEGER DEFAULT 0,
  repair INTEGER DEFAULT 0,
  deleted INTEGER DEFAULT 0,
  service_due INTEGER DEFAULT 0
);
CREATE INDEX idx_equipment_stock_type ON Equipment_Stock (equipment_type);

CREATE TABLE Equipment_hire (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  equipment_stock_id INTEGER,
  date INTEGER,
  enddate INTEGER DEFAULT -1,
  hireto TEXT COLLATE NOCASE,
  days INTEGER
);
CREATE INDEX idx_equipment_hire_item ON Equipment_hire (equipment_stock_id);
CREATE INDEX idx_equipment_hire_enddate ON Equipment_hire (enddate);

CREATE TABLE Equipment_lend (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  equipment_stock_id INTEGER,
  date INTEGER,
  enddate INTEGER DEFAULT -1,
  lendto TEXT COLLATE NOCASE,
  days INTEGER
);
CREATE INDEX idx_equipment_lend_item ON Equipment_lend (equipment_stock_id);
CREATE INDEX idx_equipment_lend_enddate ON Equipment_lend (enddate);

CREATE TABLE Equipment_repairs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  equipment_stock_id INTEGER,
  date INTEGER,
  enddate INTEGER DEFAULT -1,
  problem TEXT COLLATE NOCASE
);
CREATE INDEX idx_equipment_repairs_item ON Equipment_repairs (equipment_stock_id);

CREATE TABLE notes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  date INTEGER,
  subject TEXT COLLATE NOCASE,
  text TEXT COLLATE NOCASE,
  urgent INTEGER DEFAULT 0
);
CREATE INDEX idx_notes_date ON notes (date);

CREATE TABLE contacts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  displayname TEXT COLLATE NOCASE,
  contactname TEXT COLLATE NOCASE,
  company TEXT COLLATE NOCASE,
  telephone TEXT COLLATE NOCASE,
  mobile TEXT COLLATE NOCASE,
  fax TEXT COLLATE NOCASE,
  email TEXT COLLATE NOCASE,
  address TEXT COLLATE NOCASE,
  notes TEXT COLLATE NOCASE
);
CREATE INDEX idx_contacts_displayname ON contacts (displayname);

CREATE TABLE emergency (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  type TEXT COLLATE NOCASE,
  text TEXT COLLATE NOCASE
);

CREATE TABLE emergency_dan (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE,
  text TEXT COLLATE NOCASE
);

-- Rows a new school needs.

INSERT INTO trip_roles (role) VALUES ('Student'), ('Fun Diver'), ('DM'), ('Instructor'), ('Passenger'), ('Crew');

INSERT INTO staff_types (type, trip_role) VALUES
  ('Instructor', (SELECT id FROM trip_roles WHERE role = 'Instructor')),
  ('Divemaster', (SELECT id FROM trip_roles WHERE role = 'DM')),
  ('Boat Captain', (SELECT id FROM trip_roles WHERE role = 'Crew')),
  ('Crew', (SELECT id FROM trip_roles WHERE role = 'Crew')),
  ('Shop Staff', (SELECT id FROM trip_roles WHERE role = 'Crew'));

INSERT INTO trip_types (type, listorder) VALUES
  ('Boat Dive', 1), ('Shore Dive', 2), ('Training Dive', 3), ('Night Dive', 4), ('Snorkel Trip', 5);

INSERT INTO Equipment_type (type, colorder, hidden) VALUES
  ('BCD', 1, 0), ('Regulator', 2, 0), ('Wetsuit', 3, 0), ('Mask', 4, 0), ('Fins', 5, 0),
  ('Computer', 6, 0), ('Torch', 7, 0);

INSERT INTO emergency (type, text) VALUES
  ('radio', 'Enter here the radio channels and frequencies your boats use in an emergency, and the call signs of the coast guard and harbour stations within reach.'),
  ('hyperbaric', 'Enter here every hyperbaric chamber within reach of your dive sites: its name, address, telephone numbers that answer day and night, and how long it takes to get there.'),
  ('Other', 'Enter here the other numbers needed in an accident: ambulance, police, coast guard, the nearest hospital with an emergency department, and the doctors your school works with.');

INSERT INTO emergency_dan (name, text) VALUES
  ('North America', 'Enter here the emergency hotline of the dive-emergency network that covers North America. Check each number against the network''s own published list before you rely on it: no number comes with the program.'),
  ('Latin America and the Caribbean', 'Enter here the emergency hotline of the dive-emergency network that covers Latin America and the Caribbean. Check each number against the network''s own published list before you rely on it: no number comes with the program.'),
  ('Europe', 'Enter here the emergency hotline of the dive-emergency network that covers Europe. Check each number against the network''s own published list before you rely on it: no number comes with the program.'),
  ('Southern Africa', 'Enter here the emergency hotline of the dive-emergency network that covers Southern Africa. Check each number against the network''s own published list before you rely on it: no number comes with the program.'),
  ('Asia-Pacific', 'Enter here the emergency hotline of the dive-emergency network that covers Asia and the Pacific. Check each number against the network''s own published list before you rely on it: no number comes with the program.'),
  ('Japan', 'Enter here the emergency hotline of the dive-emergency network that covers Japan. Check each number against the network''s own published list before you rely on it: no number comes with the program.');
