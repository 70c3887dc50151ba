// @ts-check
// A model that cannot become a depth picture. `fault` sorts the reason the way the command line's
// model faults do (damaged, truncated, empty, unknown-kind, nothing-to-draw), so that the page can
// word it in its own language; the message is the English reason.
export class ModelError extends Error {
  /** @param {string} fault @param {string} message */
  constructor(fault, message) {
    super(message);
    this.name = 'ModelError';
    this.fault = fault;
  }
}
