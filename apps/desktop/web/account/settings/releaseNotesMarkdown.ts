// STAND-IN for the release notes of the settings subsystem: no release is listed yet.
export const releaseNotesMarkdownStandIn = '# Release notes\n\n---\n\n## Unreleased\n'
