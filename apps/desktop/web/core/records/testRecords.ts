// Sample answers for the record tests, shaped as the server sends them.

export const sampleOrganisation = {
  id: 'org-1',
  email: 'office@college.example',
  name: 'College',
  created_date: '2024-01-01',
  address: null,
  state: null,
  city: 'York',
  postcode: null,
  country: 'GB',
  active: 1,
  department: null,
  team_id: null,
  timezone: 'Europe/London',
}

export const sampleUser = {
  id: 'user-1',
  email: 'ada@example.com',
  name: { firstName: 'Ada', lastName: null, fullName: 'Ada' },
  role: 'Student',
  meta: {
    fenwyre: { createdAt: '2024-01-01T00:00:00Z', updatedAt: '2024-01-02T00:00:00Z', isDeleted: false },
    orrisfieldAccount: { createdAt: '2024-01-01T00:00:00Z', updatedAt: '2024-01-01T00:00:00Z', deletedAt: null },
    qv: { createdAt: '2024-01-01T00:00:00Z', updatedAt: '2024-01-01T00:00:00Z' },
    orrisfieldAdmin: {
      userId: 'user-1',
      user_type: ' Instructor ',
      organization: sampleOrganisation,
      services: {
        summary_notes: { enabled: 1, turnaround_time: 24, enabled_specific: 0, permission_anytime: 1, periods: [] },
      },
    },
  },
  deleted: false,
  location: 'GB',
}

export const sampleTokens = {
  accessToken: 'access-1',
  accessTokenExpiresAt: '2030-01-01T00:00:00.000Z',
  refreshToken: 'refresh-1',
  refreshTokenExpiresAt: '2030-02-01T00:00:00.000Z',
  tokenType: 'bearer',
}

export const sampleUpload = {
  id: 'up-1',
  sessionId: 's-1',
  filename: 'lecture.mp3',
  mimeType: 'audio/mpeg',
  sizeBytes: 1024,
  duration: 60000,
  status: 'completed',
  createdAt: '2024-05-01T10:00:00Z',
  updatedAt: '2024-05-01T10:05:00Z',
}

const dates = {
  localCreatedAt: '2024-05-01T10:00:00Z',
  localUpdatedAt: '2024-05-01T10:00:00Z',
  localDeletedAt: null,
  localArchivedAt: null,
  remoteCreatedAt: '2024-05-01T10:00:00Z',
  remoteUpdatedAt: '2024-05-01T10:00:00Z',
  remoteDeletedAt: null,
  remoteArchivedAt: null,
}

export const sampleSession = {
  localId: 's-1',
  remoteId: 's-1',
  title: 'Lecture 1',
  ...dates,
  remoteIsShared: false,
  folderId: null,
  uploads: [sampleUpload],
  originalCreatedAt: '2024-05-01T09:00:00Z',
}

export const sampleFolder = {
  localId: 'f-1',
  remoteId: 'f-1',
  title: 'Biology',
  ...dates,
  remoteIsShared: true,
  sharedBy: null,
}

export const sampleBookmark = {
  id: 'b-1',
  timestamp: 12500,
  wordIndex: 42,
  colour: 'green',
  updatedAt: '2024-05-01T10:00:00.000Z',
}

export const samplePodium = {
  id: 'p-1',
  orgId: null,
  hardwareId: 'hw-1',
  needsRotating: false,
  name: 'Hall A',
  description: null,
  localStreamId: 'stream-1',
  status: 'standby',
  isOnline: true,
  recordingStartedAt: null,
  activeSession: null,
  cameraPermission: 'authorized',
  microphonePermission: 'authorized',
}
